#include "viewer/NearFieldReaders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "foundation/MathLib.h"
#include "foundation/StrUtilsLib.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf8.h"
#include "viewer/FeldorVars.h"
#include "viewer/FileErrors.h"

namespace nearfield {

std::chrono::milliseconds FrameWait{200};

ELineTooLong::ELineTooLong(long long LineNo)
    : rtl::EReadError(rtl::Format("Die Zeile ist länger als %d Bytes; so lange Zeilen hat keine "
                                  "Nahfeld-Ausgabe",
                                  static_cast<int>(MaxLineLength))),
      Line(LineNo) {}

// ---- Error texts --------------------------------------------------------------------------

namespace {

// The formats as the error texts name them.
constexpr const char* kEznecFile = "EZNEC-Nahfeldausgabe";
constexpr const char* kNecWinFile = "NEC-Win-Pro-Ausgabe";
constexpr const char* k4nec2File = "4nec2-Nahfeldausgabe";
constexpr const char* kMManaFile = "MMANA-Nahfeldausgabe";

// What a line should hold where a reader reads it, for the error when it does not.
struct Expected {
    const char* what;
    const char* example;  // nullptr: none
    const char* format;
    // A data line: one that lacks a word may be the last of a file cut short.
    bool data = false;
    // The last line of a file that ends without a line end: the file may be cut short in it, so
    // a missing word, or a word at the end of the line that is no number, says so.
    bool cut = false;
};

// The same expectation for the last line of a file that ends without a line end.
constexpr Expected CutShort(Expected e) {
    e.cut = true;
    return e;
}

// How an error text ends: the file may be cut short, or is of another kind.
std::string FormatTail(const Expected& e, bool incomplete) {
    return (incomplete ? "; die Datei ist unvollständig oder keine " : "; die Datei ist keine ") +
           std::string(e.format);
}

// "Hier wird <what> erwartet (z. B. <example>)".
std::string ExpectedText(const Expected& e) {
    std::string r = "Hier wird " + std::string(e.what) + " erwartet";
    if (e.example) r += " (z. B. " + std::string(e.example) + ")";
    return r;
}

constexpr const char* kFieldLine = "eine Zeile mit Koordinaten und Feldstärken";

// A word or field missing: the range error, in words.
[[noreturn]] void RaiseMissing(const Expected& e) {
    throw rtl::ERangeError(ExpectedText(e) + FormatTail(e, e.data || e.cut));
}

// A word that is no number (also text such as "NaN" or "INF" where a number stands): the
// conversion error, in words. AtEnd: the word ends where its line ends (in a file cut short
// there, it may be the first part of a number).
[[noreturn]] void RaiseNoNumber(const Expected& e, std::string_view word, bool AtEnd = false) {
    throw rtl::EConvertError(ExpectedText(e) + ", doch " + QuotedWord(word) + " ist keine Zahl" +
                             FormatTail(e, e.cut && AtEnd));
}

// A negative number where a magnitude stands: the conversion error, as for a word that is no number.
[[noreturn, gnu::noinline]] void RaiseNegative(const Expected& e, std::string_view word) {
    throw rtl::EConvertError(ExpectedText(e) + ", doch " + QuotedWord(word) +
                             " ist negativ und damit kein Betrag einer Feldstärke" + FormatTail(e, false));
}

// A number beyond the range of Double (it would be read as infinite): the conversion error.
[[noreturn]] void RaiseOutOfRange(const Expected& e, std::string_view word) {
    throw rtl::EConvertError(ExpectedText(e) + ", doch " + QuotedWord(word) +
                             " liegt außerhalb des Zahlenbereichs; die Datei ist keine " + e.format);
}

// A line the reader needs is not there: the string list's index error, in words.
[[noreturn]] void RaiseNoLine(const std::string& text) { throw rtl::EStringListError(text); }

// StrToFloat(DotToComma(Word)) as Double; a word that is no number raises RaiseNoNumber quoting
// Shown (the word, or the text it is part of; AtEnd: it ends the line), one beyond the range of
// Double RaiseOutOfRange.
double WordToDouble(std::string_view w, const Expected& e, std::string_view shown, bool AtEnd = false);

// The first word from word First on of a line read without error whose value is negative, refused
// as RaiseNegative (out of line: the readers test the values read first).
[[noreturn, gnu::noinline]] void RaiseNegativeWord(std::string_view line, int First, const Expected& e) {
    const StringArray words = StrSplitWords(std::string(line), NumberRunChars);
    for (int k = First; k < words.Length(); ++k)
        if (WordToDouble(words[k], e, words[k]) < 0) RaiseNegative(e, words[k]);
    RaiseNegative(e, line);  // not reached: the caller found a negative value
}

}  // namespace

// ---- Lines --------------------------------------------------------------------------------

namespace {

// The first C in the N bytes at P, or nullptr; an empty range may have no buffer at all (P null),
// which memchr must not be given.
inline const char* FindByte(const char* P, std::size_t N, char C) {
    return N ? static_cast<const char*>(std::memchr(P, C, N)) : nullptr;
}

bool AllAscii(std::string_view s) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    std::uint64_t acc = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        acc |= w;
    }
    for (; i < n; ++i) acc |= p[i];
    return (acc & 0x8080808080808080ull) == 0;
}

// The string list's index error (access outside the lines).
[[noreturn]] void RaiseLineIndexError(long long Index) {
    throw rtl::EStringListError(rtl::Format(rtl::msg::ListIndexError, Index));
}

// Counts the lines of successive pieces of a file and stops at a line longer than
// MaxLineLength, as soon as that many bytes of it are seen.
class LineLengthGuard {
public:
    void Feed(const char* p, std::size_t n) {
        for (const char* const e = p + n; p < e; ++p) {
            const char ch = *p;
            if (ch == '\n' || ch == '\r') {
                if (ch == '\r' || !prevCR_) ++lines_;
                prevCR_ = ch == '\r';
                run_ = 0;
            } else {
                prevCR_ = false;
                if (++run_ > MaxLineLength) throw ELineTooLong(lines_ + 1);
            }
        }
    }

private:
    std::size_t run_ = 0;
    long long lines_ = 0;  // complete lines before the one being read
    bool prevCR_ = false;
};

}  // namespace

std::string_view NearFieldText::operator[](long long Index) const {
    if (Index < 0 || Index >= Count()) RaiseLineIndexError(Index);
    return Line(static_cast<std::size_t>(Index));
}

void NearFieldText::Delete(long long Index) {
    if (Index < 0 || Index >= Count()) RaiseLineIndexError(Index);
    lines_.erase(lines_.begin() + Index);
}

// Lines end at "\r\n", "\r" or "\n"; the rest after the last line end is a line when not empty.
// Splits from Pos up to Size(); unless Final, stops before a line whose end is not yet certain
// (no line end read yet, or a CR that may be followed by an LF) and returns where it stopped.
// With CheckAscii it also stops at a line that holds a byte above 127 and clears Ascii.
std::size_t NearFieldText::Split(std::size_t Pos, bool Final, bool CheckAscii, bool& Ascii) {
    const char* const base = Base();
    const std::size_t n = Size();
    std::size_t lf = 0;  // the next '\n' at or after Pos, n when there is none
    bool lfKnown = false;
    while (Pos < n) {
        if (!lfKnown || lf < Pos) {
            const char* nl = static_cast<const char*>(std::memchr(base + Pos, '\n', n - Pos));
            lf = nl ? static_cast<std::size_t>(nl - base) : n;
            lfKnown = true;
        }
        if (lf == n && !Final) break;  // also keeps a CR at the end from being split off its LF
        const char* cr = static_cast<const char*>(std::memchr(base + Pos, '\r', lf - Pos));
        const std::size_t end = cr ? static_cast<std::size_t>(cr - base) : lf;
        if (CheckAscii && !AllAscii(std::string_view(base + Pos, end - Pos))) {
            Ascii = false;
            break;
        }
        lines_.push_back({Pos, end - Pos});
        Pos = cr ? ((end + 1 < n && base[end + 1] == '\n') ? end + 2 : end + 1) : lf + 1;
    }
    return Pos;
}

// The file is read in pieces that are checked and split while they are in the cache. Text that
// is not all ASCII is decoded as a whole afterwards and split again.
NearFieldText NearFieldText::FromFile(const std::string& FileName) {
    rtl::TFileStream f(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    const long long size = f.Size();
    NearFieldText t;
    std::size_t cap = (size > 0 ? static_cast<std::size_t>(size) : 0) + 1;  // +1: growth is seen
    t.raw_.reset(new char[cap]);                                             // uninitialised
    constexpr std::size_t Piece = 256 * 1024;
    std::size_t got = 0, pos = 0;
    bool ascii = true;
    LineLengthGuard guard;
    for (;;) {
        if (got == cap) {  // the file has grown since its size was taken
            std::unique_ptr<char[]> bigger(new char[2 * cap]);
            std::memcpy(bigger.get(), t.raw_.get(), got);
            t.raw_ = std::move(bigger);
            cap *= 2;
        }
        const long long r = f.Read(t.raw_.get() + got, static_cast<long long>(std::min(Piece, cap - got)));
        if (r <= 0) break;
        guard.Feed(t.raw_.get() + got, static_cast<std::size_t>(r));
        const bool first = got == 0;
        got += static_cast<std::size_t>(r);
        t.rawSize_ = got;
        if (first && got >= 3 && std::memcmp(t.raw_.get(), "\xEF\xBB\xBF", 3) == 0) pos = 3;
        if (ascii) pos = t.Split(pos, false, true, ascii);
    }
    if (ascii) pos = t.Split(pos, true, true, ascii);
    if (!ascii) {
        t.lines_.clear();
        std::string_view bytes(t.raw_.get(), got);
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        t.text_ = rtl::DecodeTextBytes(bytes);
        t.raw_.reset();
        t.rawSize_ = 0;
        t.Split(0, true, false, ascii);
    }
    return t;
}

NearFieldText NearFieldText::FromText(std::string_view Text) {
    NearFieldText t;
    t.text_.assign(Text);
    bool ascii = true;
    t.Split(0, true, false, ascii);
    return t;
}

// ---- Lines read in blocks -----------------------------------------------------------------

namespace {

// The lines of a file read block by block, split and decoded as NearFieldText does it with the
// whole file. Scan reads every line once, counts the lines and finds out the encoding: a file is
// valid UTF-8 exactly when each of its lines is (line ends are ASCII), so UTF-8 when every line
// is, else Windows-1252. Afterwards a line is read by its index, forward from the last one read
// (an earlier index starts again from the nearest checkpoint), and decoded when it has to be.
// Only one block and the line being read are held, so a line longer than MaxLineLength ends the
// reading (ELineTooLong). The view a line access returns is valid until the next access.
class LineStream {
public:
    explicit LineStream(const std::string& FileName)
        : file_(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite) {}

    // Calls f(index, line) for every line with its bytes as they stand: what the readers look for
    // there is ASCII, which both encodings keep as it is, and a non-ASCII byte decodes to
    // non-ASCII bytes only.
    template <class F>
    void Scan(F& f) {
        Restart(0, -1);
        count_ = 0;
        lastOpen_ = false;
        checkpoints_.clear();
        ascii_ = utf8_ = true;
        scanning_ = true;
        std::string_view line;
        while (true) {
            if (count_ % kCheckpointEvery == 0) checkpoints_.push_back(LineStart());
            if (!Next(line)) break;
            if (!bufferAscii_ && !AllAscii(line)) {
                ascii_ = false;
                if (utf8_ && !rtl::IsValidUtf8(line)) utf8_ = false;
            }
            f(count_, line);
            ++count_;
        }
        current_ = count_;  // past the end: the next access starts again
        scanning_ = false;
    }

    long long Count() const { return count_; }
    // Whether the file ends inside its last line (no line end after it); known after Scan.
    bool LastLineOpen() const { return lastOpen_; }

    std::string_view operator[](long long Index) {
        if (Index < 0 || Index >= count_) RaiseLineIndexError(Index);
        if (Index != current_) {
            if (Index < current_ || Index - current_ > kCheckpointEvery) {
                const long long c = Index / kCheckpointEvery;
                if (c * kCheckpointEvery > current_ || Index < current_)
                    Restart(checkpoints_[static_cast<std::size_t>(c)], c * kCheckpointEvery - 1);
            }
            while (current_ < Index) {
                if (!Next(line_)) RaiseLineIndexError(Index);  // the file has changed since
                ++current_;
            }
        }
        if (ascii_ || utf8_ || AllAscii(line_)) return line_;
        decoded_.clear();
        rtl::AppendCp1252AsUtf8(decoded_, line_);
        return decoded_;
    }

private:
    static constexpr long long kCheckpointEvery = 4096;
    static constexpr std::size_t kBlock = 256 * 1024;

    long long LineStart() const { return fileOffset_ + static_cast<long long>(pos_); }

    // Continue from byte Offset, where line Line + 1 begins.
    void Restart(long long Offset, long long Line) {
        file_.SetPosition(Offset);
        fileOffset_ = Offset;
        pos_ = end_ = 0;
        lfValid_ = false;
        eof_ = false;
        current_ = Line;
        nextLine_ = Line + 1;
        if (Offset == 0) skipBom_ = true;
    }

    // Reads more bytes after the unconsumed ones; False at the end of the file.
    bool Fill() {
        if (eof_) return false;
        if (pos_ > 0) {
            if (lfValid_ && lf_ >= pos_) {
                lf_ -= pos_;
                lfEnd_ -= pos_;
            } else {
                lfValid_ = false;
            }
            std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
            fileOffset_ += static_cast<long long>(pos_);
            end_ -= pos_;
            pos_ = 0;
        }
        if (buf_.size() < end_ + kBlock) buf_.resize(std::max(buf_.size() * 2, end_ + kBlock));
        const long long r = file_.Read(buf_.data() + end_, static_cast<long long>(buf_.size() - end_));
        if (r <= 0) {
            eof_ = true;
            return false;
        }
        end_ += static_cast<std::size_t>(r);
        // While scanning, a buffer of ASCII bytes spares the lines in it their own check.
        if (scanning_) bufferAscii_ = AllAscii(std::string_view(buf_.data(), end_));
        if (skipBom_ && end_ - pos_ >= 3) {
            skipBom_ = false;
            if (std::memcmp(buf_.data() + pos_, "\xEF\xBB\xBF", 3) == 0) pos_ += 3;
        }
        return true;
    }

    // The next line: ends at "\r\n", "\r" or "\n"; the rest after the last line end is a line
    // when not empty. The line ends are found with memchr: lf_ keeps the next '\n' found in the
    // buffer (end_ when there is none), so that a file of CR line ends is not searched again for
    // every line.
    bool Next(std::string_view& Line) {
        std::size_t from = pos_;  // searched up to here already
        while (true) {
            const char* b = buf_.data();
            if (!lfValid_ || lf_ < from || (lf_ == lfEnd_ && lfEnd_ < end_)) {
                // Searched from the line or, when none was found before, from where that search
                // ended.
                const std::size_t s = lfValid_ && lf_ >= from ? lfEnd_ : from;
                const char* nl = FindByte(b + s, end_ - s, '\n');
                lf_ = nl ? static_cast<std::size_t>(nl - b) : end_;
                lfEnd_ = end_;
                lfValid_ = true;
            }
            const char* crp = FindByte(b + from, lf_ - from, '\r');
            const std::size_t k = crp ? static_cast<std::size_t>(crp - b) : lf_;
            if (k - pos_ > MaxLineLength) throw ELineTooLong(nextLine_ + 1);
            if (k < end_) {
                if (b[k] == '\r' && k + 1 == end_ && !eof_) {
                    // Whether an LF follows: read on and look at the CR again.
                    const std::size_t rel = k - pos_;
                    Fill();
                    from = pos_ + rel;
                    continue;
                }
                Line = std::string_view(b + pos_, k - pos_);
                std::size_t next = k + 1;
                if (b[k] == '\r' && next < end_ && b[next] == '\n') ++next;
                pos_ = next;
                ++nextLine_;
                return true;
            }
            const std::size_t rel = end_ - pos_;
            if (!Fill()) {
                if (pos_ < end_) {
                    Line = std::string_view(buf_.data() + pos_, end_ - pos_);
                    pos_ = end_;
                    ++nextLine_;
                    if (scanning_) lastOpen_ = true;
                    return true;
                }
                return false;
            }
            from = pos_ + rel;
        }
    }

    rtl::TFileStream file_;
    std::vector<char> buf_;
    std::size_t pos_ = 0, end_ = 0;
    std::size_t lf_ = 0, lfEnd_ = 0;  // the next '\n' at or after pos_ before lfEnd_, else lfEnd_
    bool lfValid_ = false;
    long long fileOffset_ = 0;  // of buf_[0]
    bool eof_ = false;
    bool skipBom_ = true;
    bool scanning_ = false;
    bool bufferAscii_ = false;  // buf_[0, end_) is ASCII (kept up to date while scanning)
    bool ascii_ = true;  // every line is ASCII
    bool utf8_ = true;   // every line is valid UTF-8
    bool lastOpen_ = false;  // no line end after the last line
    long long count_ = 0;
    long long current_ = -1;
    long long nextLine_ = 0;  // the index of the line Next reads
    std::string_view line_;
    std::string decoded_;  // line_ decoded from Windows-1252
    std::vector<long long> checkpoints_;  // start of line k * kCheckpointEvery
};

}  // namespace

// ---- Destination and context --------------------------------------------------------------

PointArrays PointArrays::Global() {
    return {&FeldorU::tx, &FeldorU::ty, &FeldorU::tz, &FeldorU::tE,
            &FeldorU::tEx, &FeldorU::tEy, &FeldorU::tEz};
}

// Room is only a guess from the lines: when it cannot be had, the arrays grow as they are filled.
void PointArrays::Reserve(long long Extra) {
    if (Extra <= 0) return;
    const std::size_t need = static_cast<std::size_t>(
        std::min<long long>(static_cast<long long>(Count()) + Extra, MaxPoints));
    try {
        for (DoubleArray* a : {tx, ty, tz, tE, tEx, tEy, tEz}) {
            std::vector<double>& v = a->vec();
            if (v.capacity() < need) v.reserve(std::max(need, 2 * v.capacity()));
        }
    } catch (const std::bad_alloc&) {
    }
}

void PointArrays::RaiseFull() {
    throw rtl::EListError(rtl::Format("Mehr als %d Punkte fasst die Punktmenge nicht", MaxPoints));
}

ReaderContext::ReaderContext() : Power(&FeldorU::Power), PowerShow(&FeldorU::PowerShow) {}

// ---- Numbers ------------------------------------------------------------------------------

namespace {

// 10^0 .. 10^27, all exact in the 64-bit mantissa of long double.
struct Pow10Table {
    long double v[28];
    constexpr Pow10Table() : v() {
        long double p = 1;
        for (int i = 0; i < 28; ++i) {
            v[i] = p;
            p *= 10;
        }
    }
};
constexpr Pow10Table kPow10;

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

}  // namespace

namespace {

// With at most 19 significant digits and a decimal exponent within +-27 the value is M * 10^k or
// M / 10^k with M and 10^k exact: one correctly rounded extended operation, the same result as
// the conversion routine's correctly rounded one. Reads [+|-] digits [('.'|',') digits]
// [(E|e) [+|-] digits] from P on and returns where that ends; nullptr when there is no such
// number there or it cannot be converted exactly.
[[gnu::always_inline]] inline const char* ParseDecimal(const char* p, const char* const e,
                                                  long double& out) {
    bool neg = false;
    if (p < e && (*p == '+' || *p == '-')) {
        neg = *p == '-';
        ++p;
    }
    std::uint64_t m = 0;
    int sig = 0, exp10 = 0;
    const char* const mantBegin = p;
    for (; p < e && IsDigit(*p); ++p) {
        const unsigned d = static_cast<unsigned>(*p - '0');
        if (m == 0 && d == 0) continue;
        if (sig == 19) return nullptr;
        m = m * 10 + d;
        ++sig;
    }
    bool digits = p != mantBegin;
    if (p < e && (*p == '.' || *p == ',')) {
        const char* const fracBegin = ++p;
        for (; p < e && IsDigit(*p); ++p) {
            --exp10;
            const unsigned d = static_cast<unsigned>(*p - '0');
            if (m == 0 && d == 0) continue;
            if (sig == 19) return nullptr;
            m = m * 10 + d;
            ++sig;
        }
        digits = digits || p != fracBegin;
    }
    if (!digits) return nullptr;
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        bool eneg = false;
        if (p < e && (*p == '+' || *p == '-')) {
            eneg = *p == '-';
            ++p;
        }
        int ev = 0, ed = 0;
        for (; p < e && IsDigit(*p); ++p) {
            if (ed == 4) return nullptr;
            ev = ev * 10 + (*p - '0');
            ++ed;
        }
        if (ed == 0) return nullptr;
        exp10 += eneg ? -ev : ev;
    }
    long double v = 0;
    if (m != 0) {
        if (exp10 < -27 || exp10 > 27) return nullptr;
        const long double lm = static_cast<long double>(m);
        v = exp10 >= 0 ? lm * kPow10.v[exp10] : lm / kPow10.v[-exp10];
    }
    out = neg ? -v : v;
    return p;
}

}  // namespace

bool FastDecimalToFloat(std::string_view s, long double& out) {
    const char* const e = s.data() + s.size();
    long double v;
    if (ParseDecimal(s.data(), e, v) != e) return false;
    out = v;
    return true;
}

namespace {

inline bool FastPathAllowed() { return rtl::FormatSettings().DecimalSeparator == ','; }

inline long double ToFloat(std::string_view w, bool fast) {
    long double v;
    if (fast && FastDecimalToFloat(w, v)) return v;
    return rtl::StrToFloat(DotToComma(std::string(w)));
}

// The fast path gives no value beyond the range of Double (below 10^46).
inline double ToFloat(std::string_view w, bool fast, const Expected& e, bool AtEnd = false) {
    long double v;
    if (fast && FastDecimalToFloat(w, v)) return static_cast<double>(v);
    return WordToDouble(w, e, w, AtEnd);
}

// A letter (other than in a word: 'E' and 'e' are word characters) or a character above '~'.
inline bool IsText(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26 || c >= 0x80;
}

// '_' and '|': the printable ASCII characters that neither belong to a word nor are text.
inline bool IsMark(char ch) { return ch == '_' || ch == '|'; }

// Successive words of a line (maximal runs of NumberRunChars), read in order; a missing word or
// one that is no number raises the error that says what the line should hold. A word that is no
// number is quoted with the text it is part of ("-Inf", not "-"). A number is converted as its
// word is found: when the decimal the fast path reads ends where the word ends, that is the
// word's value; anything else is cut out as a word and converted the usual way.
// With RefuseText, text between the words (IsText: "NaN", "INF", "Infinity", as a runtime writes
// a value that is not finite), text joined to a number ("1.0D+00", "0x1p3", "4.1697E-09x") and a
// mark that joins two words ("4_9633E+00", "-0|500") are refused as a word that is no number,
// quoted whole (up to the blanks, tabs or controls around it): they would otherwise vanish or
// cut the number in two, and the next word be read in its place.
class WordCursor {
public:
    WordCursor(std::string_view line, bool fast, const Expected& e, bool RefuseText = false)
        : b_(line.data()), p_(line.data()), e_(line.data() + line.size()), fast_(fast),
          refuseText_(RefuseText), exp_(e) {}
    // The next word; the range error when the line has no further word.
    std::string_view Next() {
        SkipSeparators();
        return WordFrom(p_);
    }
    [[gnu::always_inline]] double Number() {
        SkipSeparators();
        const char* const b = p_;
        if (fast_) {
            long double v;
            const char* end = ParseDecimal(b, e_, v);
            if (end && (end == e_ || static_cast<unsigned char>(*end) <= ' ')) [[likely]] {
                p_ = end;
                return static_cast<double>(v);
            }
            if (end && !NumberRunChars.Contains(*end)) return NumberBeforeText(end, v);
        }
        return SlowNumber(b);
    }
    void Skip() { Next(); }
    // After the last word a reader reads, with RefuseText: no text joined to it (text after a
    // word that another word follows is met by the next SkipSeparators).
    void WordEnds() {
        if (p_ != e_ && static_cast<unsigned char>(*p_) > ' ' && IsText(*p_)) [[unlikely]]
            RaiseText(p_);
    }
    // After the words a reader reads, with RefuseText: the rest of the line holds no text either.
    void End() {
        for (; p_ < e_; ++p_)
            if (static_cast<unsigned char>(*p_) > ' ' && !NumberRunChars.Contains(*p_)) [[unlikely]]
                EndAt(p_);
    }

private:
    // To the start of the next word; the range error when there is none.
    void SkipSeparators() {
        for (;;) {
            // Blanks, tabs and controls (no word character) pass with one comparison each.
            while (p_ < e_ && static_cast<unsigned char>(*p_) <= ' ') ++p_;
            if (p_ == e_) RaiseMissing(exp_);
            if (NumberRunChars.Contains(*p_)) [[likely]]
                return;
            if (refuseText_ && IsText(*p_)) RaiseText(p_);
            ++p_;
        }
    }
    std::string_view WordFrom(const char* b) {
        while (p_ < e_ && NumberRunChars.Contains(*p_)) ++p_;
        CheckJoin();
        return std::string_view(b, static_cast<std::size_t>(p_ - b));
    }
    // Whether the marks at At lie between two words (no blank, tab or control between).
    bool Joins(const char* at) const {
        const char* b = at;
        while (b > b_ && IsMark(b[-1])) --b;
        const char* e = at;
        while (e < e_ && IsMark(*e)) ++e;
        return b > b_ && NumberRunChars.Contains(b[-1]) && e < e_ && NumberRunChars.Contains(*e);
    }
    // With RefuseText, at the end of a word: no mark joins it to the next one.
    void CheckJoin() const {
        if (p_ < e_ && IsMark(*p_)) [[unlikely]]
            CheckJoinAt(p_);
    }
    [[gnu::noinline]] void CheckJoinAt(const char* at) const {
        if (refuseText_ && Joins(at)) RaiseText(at);
    }
    // The run of non-blank characters around At.
    std::string_view Around(const char* at) const {
        const auto blank = [](char ch) { return static_cast<unsigned char>(ch) <= ' '; };
        const char* b = at;
        while (b > b_ && !blank(b[-1])) --b;
        const char* e = at;
        while (e < e_ && !blank(*e)) ++e;
        return std::string_view(b, static_cast<std::size_t>(e - b));
    }
    [[noreturn, gnu::noinline]] void RaiseText(const char* at) const { RaiseNoNumber(exp_, Around(at)); }
    // No word character: text is refused, and so is a mark that joins two words.
    [[gnu::noinline]] void EndAt(const char* at) const {
        if (IsText(*at) || (IsMark(*at) && Joins(at))) RaiseText(at);
    }
    // A number the fast path read that text or a mark follows (out of line, as below).
    [[gnu::noinline]] double NumberBeforeText(const char* end, long double v) {
        p_ = end;
        CheckJoin();
        return static_cast<double>(v);
    }
    // The word from B cut out and converted the usual way (out of line: the fast path stays small).
    [[gnu::noinline]] double SlowNumber(const char* b) {
        const std::string_view w = WordFrom(b);
        return WordToDouble(w, exp_, Around(b), p_ == e_);
    }

    const char* b_;
    const char* p_;
    const char* e_;
    bool fast_;
    bool refuseText_;
    const Expected& exp_;
};

// Successive fields of a line cut at every ',' (empty fields count), read in order.
class FieldCursor {
public:
    FieldCursor(std::string_view line, bool fast, const Expected& e)
        : p_(line.data()), e_(line.data() + line.size()), done_(line.empty()), fast_(fast), exp_(e) {}
    std::string_view Next() {
        if (done_) RaiseMissing(exp_);
        const char* c = static_cast<const char*>(std::memchr(p_, ',', static_cast<std::size_t>(e_ - p_)));
        const char* b = p_;
        if (c) {
            p_ = c + 1;
            return std::string_view(b, static_cast<std::size_t>(c - b));
        }
        done_ = true;
        p_ = e_;
        return std::string_view(b, static_cast<std::size_t>(e_ - b));
    }
    double Number() {
        const std::string_view w = Next();
        long double v;
        if (fast_ && FastDecimalToFloat(w, v)) return static_cast<double>(v);
        return WordToDouble(w, exp_, w, done_);  // done_: the field ends the line
    }
    double Magnitude() {
        const char* const b = p_;
        const double v = Number();
        if (v < 0) [[unlikely]]
            RaiseNegative(exp_, std::string_view(b, static_cast<std::size_t>((done_ ? p_ : p_ - 1) - b)));
        return v;
    }
    void Skip() { Next(); }

private:
    const char* p_;
    const char* e_;
    bool done_;
    bool fast_;
    const Expected& exp_;
};

double WordToDouble(std::string_view w, const Expected& e, std::string_view shown, bool AtEnd) {
    long double v;
    if (!rtl::TryStrToFloat(DotToComma(std::string(w)), v)) RaiseNoNumber(e, shown, AtEnd);
    const double d = static_cast<double>(v);
    if (!std::isfinite(d)) RaiseOutOfRange(e, w);
    return d;
}

}  // namespace

// RoundDigits(1, V) inline: V * 10 in extended, rounded to the nearest integer with ties to even
// (the processor's rounding, as Round), divided by 10; + 0 turns -0 into 0 as the integer does.
// Outside the 64-bit integer range (and for NaN) RoundDigits itself answers with its error.
double RoundCoordinate(double V) {
    const long double scaled = static_cast<long double>(V) * 10.0L;
    if (std::fabs(scaled) < 0x1p62L) return static_cast<double>((std::rint(scaled) + 0.0L) / 10.0L);
    return static_cast<double>(RoundDigits(1, V));
}

namespace {

// Numbers are held as Double: 0.35 lies just below 0.35 and is rounded to 0.3. A coordinate
// whose tenths leave the 64-bit range (the rounding's invalid-operation error) is refused in words.
// RoundCoordinate's common case is tested first, so that a coordinate costs one range check.
[[gnu::always_inline]] inline double Coordinate(double v, const Expected& e) {
    const long double scaled = static_cast<long double>(v) * 10.0L;
    if (std::fabs(scaled) < 0x1p62L) [[likely]]
        return static_cast<double>((std::rint(scaled) + 0.0L) / 10.0L);
    if (!(std::fabs(scaled) < 0x1p63L))
        throw rtl::EInvalidOp(ExpectedText(e) + ", doch eine Koordinate ist zu groß; die Datei ist keine " +
                              e.format);
    return RoundCoordinate(v);
}

// ---- Shared places --------------------------------------------------------------------------

// The readers store x, y and z rounded to 0.1 m: two points written at different places that
// round to one stored place would show as one, the other's value lost. PlaceCheck watches the
// points of one field type of a file (all its blocks), each by its coordinates as written, and
// refuses the file when two of them that are no exact repeat share a place, whatever their
// distance: by its grid step where that is below MinGridStep (the points are closer than any
// grid the program shows), else by the two points and their place. A reader that keeps its
// coordinates as written is judged by the places it would round them to, so that its verdict is
// that of the rounding readers.
//
// Points in grid order (the places ascend or descend in one nesting of the axes) can only share
// a place with the point before them, so no table is needed: the order is followed with six
// nestings in both directions at once, and the point that begins each new place is kept as
// written, packed: a byte naming the axes whose coordinate differs from the point kept before,
// then those coordinates (along a grid line one). The first point out of every such order starts
// a table of the places (one allocation for the field type) from the points kept; from then on
// every point is looked up there.
constexpr double MinGridStep = 0.1;
constexpr double GridStepTolerance = 1e-6;

// The orders a step between two places keeps (PlaceCheck): bit 2 * p for the nesting p of the
// axes ascending, 2 * p + 1 descending.
struct GridOrderTable {
    unsigned m[27];
    constexpr GridOrderTable() : m() {
        constexpr int nest[6][3] = {{2, 1, 0}, {2, 0, 1}, {1, 2, 0}, {1, 0, 2}, {0, 2, 1}, {0, 1, 2}};
        for (int i = 0; i < 27; ++i) {
            const int s[3] = {i / 9 - 1, i / 3 % 3 - 1, i % 3 - 1};
            for (int p = 0; p < 6; ++p) {
                int first = 0;  // the sign of the slowest axis that changed
                for (int a = 0; a < 3 && first == 0; ++a) first = s[nest[p][a]];
                if (first >= 0) m[i] |= 1u << (2 * p);
                if (first <= 0) m[i] |= 1u << (2 * p + 1);
            }
        }
    }
};
inline constexpr GridOrderTable kGridOrders{};

class PlaceCheck {
public:
    // The points of a field type begin (Expected: about how many).
    void Begin(long long Expected) {
        expected_ = Expected;
        n_ = 0;
        orders_ = kAllOrders;
        keptSize_ = 0;
        lastKept_ = Point{kNaN, kNaN, kNaN};
        table_.clear();
        tableMask_ = tableCount_ = 0;
        shared_ = false;
        step_ = std::numeric_limits<double>::infinity();
    }

    // A point as written and the place it is stored at, a multiple of 0.1 m (Coordinate), both
    // with a magnetic height without its 100 m; a point beyond the places of any field (2e8 m)
    // is left to the field's checks.
    [[gnu::always_inline]] void Add(double X, double Y, double Z, double Xs, double Ys, double Zs) {
        std::int32_t kx, ky, kz;
        if (!(StoredTenths(Xs, kx) & StoredTenths(Ys, ky) & StoredTenths(Zs, kz))) [[unlikely]]
            return;
        Next(X, Y, Z, kx, ky, kz);
    }
    // A point its reader keeps as written: judged at the place the other readers round it to.
    [[gnu::always_inline]] void AddKept(double X, double Y, double Z) {
        std::int32_t kx, ky, kz;
        if (!(Tenths(X, kx) & Tenths(Y, ky) & Tenths(Z, kz))) [[unlikely]]
            return;
        Next(X, Y, Z, kx, ky, kz);
    }

    // The error when two points seen so far share a place (callable at every block's end: a
    // file is refused as soon as its blocks show it).
    void End() const {
        if (!shared_) return;
        if (step_ < MinGridStep - GridStepTolerance) {
            const double shown = std::round(step_ * 1e6) / 1e6;
            throw rtl::EReadError(rtl::Format(
                "Die Rasterweite der Datei (%s m) ist kleiner als 0,1 m; das Programm zeigt nur Raster "
                "mit einer Rasterweite von mindestens 0,1 m",
                rtl::FloatToStr(shown)));
        }
        const Point place{first_.k.i[0] / 10.0, first_.k.i[1] / 10.0, first_.k.i[2] / 10.0};
        throw rtl::EReadError("Die Punkte " + Text(first_.a) + " und " + Text(first_.b) +
                              " fallen auf denselben Platz " + Text(place) +
                              ": das Programm zeigt die Punkte auf Vielfachen von 0,1 m und zeigte "
                              "nur einen der beiden");
    }

private:
    struct Key {
        std::int32_t i[3];
    };
    struct Point {
        double x, y, z;
        bool operator==(const Point&) const = default;
    };
    struct Slot {
        Key k;
        bool used;
        Point w;  // the first point of the place, as written
    };
    struct Pair {
        Point a, b;
        Key k;
    };
    static constexpr long double kLimit = 2e9L;  // tenths of a metre, within 32 bits
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    static constexpr std::size_t kMaxEntry = 1 + 3 * sizeof(double);

    // The point before is held in scalars: it is read back at once, which arrays would make
    // wait for their stores.
    [[gnu::always_inline]] void Next(double X, double Y, double Z, std::int32_t kx, std::int32_t ky,
                                     std::int32_t kz) {
        if (n_++ != 0) [[likely]] {
            if (X == px_ && Y == py_ && Z == pz_) return;  // an exact repeat of the point before
            const int sx = Sign(kx - pkx_), sy = Sign(ky - pky_), sz = Sign(kz - pkz_);
            const bool moved = (sx | sy | sz) != 0;
            if (!moved) [[unlikely]]
                Shared(Point{px_, py_, pz_}, Point{X, Y, Z}, Key{{kx, ky, kz}});
            if (orders_ != 0) [[likely]] {
                orders_ &= kGridOrders.m[(sx + 1) * 9 + (sy + 1) * 3 + (sz + 1)];
                if (orders_ == 0) [[unlikely]]
                    StartTable();
                else if (moved)
                    Keep(X, Y, Z);
            }
            if (orders_ == 0) [[unlikely]]
                Enter(Key{{kx, ky, kz}}, Point{X, Y, Z});
        } else {
            // Room for a grid along one axis (one coordinate a point, two at a row's start), not
            // touched before it is written; more is made when needed.
            if (!kept_) {
                keptCap_ = static_cast<std::size_t>(std::max<long long>(expected_, 1)) * 10 + 2 * kMaxEntry;
                kept_.reset(static_cast<unsigned char*>(std::malloc(keptCap_)));
                if (!kept_) throw std::bad_alloc();
            }
            Keep(X, Y, Z);
        }
        px_ = X;
        py_ = Y;
        pz_ = Z;
        pkx_ = kx;
        pky_ = ky;
        pkz_ = kz;
    }

    // A stored place (a multiple of 0.1 m) in tenths: adding and taking away 1.5 * 2^52 leaves
    // the nearest integer of any value below 2^51.
    [[gnu::always_inline]] static bool StoredTenths(double v, std::int32_t& k) {
        const double t = v * 10;
        if (!(std::fabs(t) < static_cast<double>(kLimit))) [[unlikely]]
            return false;
        constexpr double shift = 0x1.8p52;
        k = static_cast<std::int32_t>((t + shift) - shift);
        return true;
    }
    // The place of a coordinate as written in tenths of a metre, rounded as Coordinate rounds it.
    [[gnu::always_inline]] static bool Tenths(double v, std::int32_t& k) {
        const long double scaled = static_cast<long double>(v) * 10.0L;
        if (!(std::fabs(scaled) < kLimit)) [[unlikely]]
            return false;
        k = static_cast<std::int32_t>(std::rint(scaled));
        return true;
    }
    static int Sign(std::int32_t v) { return (v > 0) - (v < 0); }
    static std::string Text(const Point& p) {
        // + 0: a written -0 is shown as 0.
        return rtl::Format("(x = %s m, y = %s m, z = %s m)", rtl::FloatToStr(p.x + 0.0),
                           rtl::FloatToStr(p.y + 0.0), rtl::FloatToStr(p.z + 0.0));
    }

    [[gnu::noinline]] void Shared(const Point& a, const Point& b, const Key& k) {
        if (!shared_) first_ = Pair{a, b, k};
        shared_ = true;
        step_ = std::min(step_, std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)}));
    }

    // Every order of GridOrderTable; a step keeps those in which it goes forward (or stays).
    static constexpr unsigned kAllOrders = 0xFFF;

    static std::uint64_t Hash(const Key& k) {
        // Rows of a grid stay together in the table (x added last), the rest spread.
        const std::uint64_t h = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.i[2])) << 32 |
                                 static_cast<std::uint32_t>(k.i[1])) * 0x9E3779B97F4A7C15ull;
        return (h >> 20) + static_cast<std::uint32_t>(k.i[0]);
    }

    [[gnu::always_inline]] void Keep(double X, double Y, double Z) {
        if (keptCap_ - keptSize_ < kMaxEntry) [[unlikely]]
            GrowKept();
        unsigned char* p = kept_.get() + keptSize_;
        const bool cx = X != lastKept_.x, cy = Y != lastKept_.y, cz = Z != lastKept_.z;
        *p++ = static_cast<unsigned char>(cx | cy << 1 | cz << 2);
        if (cx) {
            std::memcpy(p, &X, sizeof X);
            p += sizeof X;
        }
        if (cy) {
            std::memcpy(p, &Y, sizeof Y);
            p += sizeof Y;
        }
        if (cz) {
            std::memcpy(p, &Z, sizeof Z);
            p += sizeof Z;
        }
        keptSize_ = static_cast<std::size_t>(p - kept_.get());
        lastKept_ = Point{X, Y, Z};
    }
    [[gnu::noinline]] void GrowKept() {
        // A large block grows in place where the system can map more pages behind it.
        const std::size_t cap = keptCap_ * 2 + kMaxEntry;
        void* more = std::realloc(kept_.get(), cap);
        if (!more) throw std::bad_alloc();
        (void)kept_.release();
        kept_.reset(static_cast<unsigned char*>(more));
        keptCap_ = cap;
    }

    // The table, with the points kept so far (the point being added enters afterwards).
    [[gnu::noinline]] void StartTable() {
        std::size_t size = 64;
        const std::size_t want = static_cast<std::size_t>(std::max<long long>(expected_, n_)) * 2;
        while (size < want) size *= 2;
        table_.assign(size, Slot{});
        tableMask_ = size - 1;
        Point w{};
        for (const unsigned char *p = kept_.get(), *e = p + keptSize_; p < e;) {
            const unsigned f = *p++;
            for (int a = 0; a < 3; ++a)
                if (f & (1u << a)) {
                    std::memcpy(a == 0 ? &w.x : a == 1 ? &w.y : &w.z, p, sizeof(double));
                    p += sizeof(double);
                }
            Key k;
            if (Tenths(w.x, k.i[0]) & Tenths(w.y, k.i[1]) & Tenths(w.z, k.i[2])) Enter(k, w);
        }
        kept_.reset();
        keptSize_ = keptCap_ = 0;
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(table_);
        table_.assign(old.size() * 2, Slot{});
        tableMask_ = table_.size() - 1;
        for (const Slot& s : old) {
            if (!s.used) continue;
            std::size_t h = Hash(s.k) & tableMask_;
            while (table_[h].used) h = (h + 1) & tableMask_;
            table_[h] = s;
        }
    }

    // Enters a place; a place already there is judged against the point that holds it.
    [[gnu::noinline]] void Enter(const Key& k, const Point& w) {
        if (2 * (tableCount_ + 1) > table_.size()) Grow();
        std::size_t h = Hash(k) & tableMask_;
        for (;; h = (h + 1) & tableMask_) {
            Slot& s = table_[h];
            if (!s.used) break;
            if (s.k.i[0] == k.i[0] && s.k.i[1] == k.i[1] && s.k.i[2] == k.i[2]) {
                if (!(s.w == w)) Shared(s.w, w, k);
                return;
            }
        }
        table_[h] = Slot{k, true, w};
        ++tableCount_;
    }

    long long expected_ = 0, n_ = 0;
    unsigned orders_ = kAllOrders;
    double px_ = 0, py_ = 0, pz_ = 0;            // the point before, as written
    std::int32_t pkx_ = 0, pky_ = 0, pkz_ = 0;  // its place
    // In grid order: the first point of each place, packed, and the point kept last.
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::unique_ptr<unsigned char, Free> kept_;
    std::size_t keptSize_ = 0, keptCap_ = 0;
    Point lastKept_{kNaN, kNaN, kNaN};
    std::vector<Slot> table_;
    std::size_t tableMask_ = 0, tableCount_ = 0;
    bool shared_ = false;                         // two points share a place
    Pair first_{};                                // the first two found
    double step_ = std::numeric_limits<double>::infinity();  // the least distance of such two
};

// Progress and message pumping: after a point when the interval has passed (the clock is read
// every 32 points), at the end of a block only when it has passed too (a file of many small
// blocks pumps no more often than one of a single block), and at the end of the reading.
class Pacer {
public:
    using Clock = std::chrono::steady_clock;
    explicit Pacer(ReaderContext& c)
        : c_(c), everyPoint_(c.PumpInterval <= Clock::duration::zero()), last_(Clock::now()) {}

    void Point(long long done, long long span) {
        done_ = done;
        span_ = span;
        pending_ = true;
        if (everyPoint_ || ((++count_ & 31u) == 0 && Clock::now() - last_ >= c_.PumpInterval))
            Fire();
    }
    // A block ends and the reading goes on.
    void BlockEnd() {
        if (pending_ && (everyPoint_ || Clock::now() - last_ >= c_.PumpInterval)) Fire();
    }
    // The reading ends: the last point's progress is shown.
    void Finish() {
        if (pending_) Fire();
    }

private:
    void Fire() {
        pending_ = false;
        if (c_.Progress) c_.Progress(GaugePercent(done_, span_));
        if (c_.Pump) c_.Pump();
        last_ = Clock::now();
    }
    ReaderContext& c_;
    bool everyPoint_;
    Clock::time_point last_;
    unsigned count_ = 0;
    long long done_ = 0, span_ = 0;
    bool pending_ = false;
};

void BeginRead(ReaderContext& c, double power) {
    *c.PowerShow = ReaderPowerShow;
    *c.Power = power;
}

// A power that is not above 0 would make every scaled value infinite: it is logged and the
// reader's default stays.
void SetFilePower(ReaderContext& c, double value) {
    if (value > 0) {
        *c.Power = value;
        return;
    }
    if (c.Info)
        c.Info(rtl::Format("Leistungsangabe der Datei (%s W) ist nicht größer als 0, es gilt %1.0f W",
                           rtl::FloatToStr(value), *c.Power));
}

// Calls f(index, line) for every line.
template <class F>
void ForEachLine(const NearFieldText& l, F& f) {
    for (long long i = 0; i < l.Count(); ++i) f(i, l[i]);
}

// Lines From..To that exist (of Count), for reserving.
long long LinesIn(long long count, long long from, long long to) {
    const long long last = std::min(to, count - 1);
    return last >= from ? last - from + 1 : 0;
}

// ---- EZNEC --------------------------------------------------------------------------------

// Words of a line: runs of characters above ' ' (blanks, tabs and controls separate), and with
// Eq '=' separating too. From Pos; empty at the end of the line.
std::string_view NextEznecWord(std::string_view s, std::size_t& pos, bool eq = false) {
    const auto sep = [eq](char ch) { return static_cast<unsigned char>(ch) <= ' ' || (eq && ch == '='); };
    while (pos < s.size() && sep(s[pos])) ++pos;
    const std::size_t b = pos;
    while (pos < s.size() && !sep(s[pos])) ++pos;
    return s.substr(b, pos - b);
}

// A word written as a decimal number: a sign, digits with one '.' or ',', an exponent.
bool IsEznecNumberWord(std::string_view w) {
    std::size_t i = 0, digits = 0;
    const auto digit = [&w](std::size_t k) { return k < w.size() && w[k] >= '0' && w[k] <= '9'; };
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    for (; digit(i); ++i) ++digits;
    if (i < w.size() && (w[i] == '.' || w[i] == ',')) ++i;
    for (; digit(i); ++i) ++digits;
    if (digits == 0) return false;
    if (i < w.size() && (w[i] == 'E' || w[i] == 'e')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
        if (!digit(i)) return false;
        while (digit(i)) ++i;
    }
    return i == w.size();
}

// A data line begins with three numbers (x, y, z); a description such as "144 MHz Yagi" does not.
bool IsEznecDataLine(std::string_view s) {
    std::size_t pos = 0;
    for (int k = 0; k < 3; ++k)
        if (!IsEznecNumberWord(NextEznecWord(s, pos))) return false;
    return true;
}

// What the EZNEC reader needs to know of the lines before it reads the points. The column title
// is the last line beginning with "X" before the first data line (a description "X-Beam 20m"
// stands before the real title). Of the lines before the title, the last one beginning with
// "Power", "Magnet" and "Electr" counts: the engine writes its power and field-type lines after
// the description, which therefore decides only in a file without such a line of its own.
struct EznecFacts {
    struct Header {
        long long power = -1, magnet = -1, electr = -1;
    };
    long long columns = -1, data = -1;  // -1: none
    void operator()(long long i, std::string_view s) {
        if (data >= 0 || s.empty()) return;  // the points: nothing more to learn
        switch (s[0]) {
        case 'X':
            columns = i;
            atTitle_ = seen_;
            return;
        case 'P':
            if (s.starts_with("Power")) seen_.power = i;
            return;
        case 'M':
            if (s.starts_with("Magnet")) seen_.magnet = i;
            return;
        case 'E':
            if (s.starts_with("Electr")) seen_.electr = i;
            return;
        default:
            if (IsEznecDataLine(s)) data = i;
        }
    }
    // The header lines before the column title (before the first data line without one).
    const Header& HeaderLines() const { return columns >= 0 ? atTitle_ : seen_; }

private:
    Header seen_, atTitle_;
};

constexpr const char* kEznecColumnsRead =
    "die Koordinaten X, Y, Z in Metern und die Beträge der x-, y- und z-Komponente und des Gesamtfelds";

std::string LowerAscii(std::string_view s) {
    std::string r(s);
    for (char& ch : r)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch | 0x20);
    return r;
}

// The column title may name the seven columns in any words ("Ex Mag", "Ex", "Tot", "|E|",
// "Total Mag", none at all). It is refused only where it states other columns: a length unit
// other than metres, "(ft)", "[in]", "(wl)" ..., or a phase or angle column ("Phase", "Pha",
// "Deg", "(deg)", "Ang", "°"). The values would be read as what they are not.
void CheckEznecColumns(std::string_view title) {
    static constexpr std::string_view otherLengths[] = {"ft",   "feet", "foot", "in", "inch", "inches",
                                                        "cm",   "mm",   "km",   "wl", "yd",   "\xCE\xBB"};
    const auto letter = [](char ch) { return static_cast<unsigned char>((ch | 0x20) - 'a') < 26; };
    bool other = title.find("\xC2\xB0") != std::string_view::npos;  // °
    for (std::size_t i = 0; !other && i < title.size(); ++i) {
        const char ch = title[i];
        if (ch == '(' || ch == '[') {
            const std::size_t close = title.find(ch == '(' ? ')' : ']', i + 1);
            std::size_t pos = 0;
            const std::string unit =
                LowerAscii(title.substr(i + 1, close == std::string_view::npos ? close : close - i - 1));
            const std::string_view word = NextEznecWord(unit, pos);
            other = NextEznecWord(unit, pos).empty() &&
                    std::find(std::begin(otherLengths), std::end(otherLengths), word) != std::end(otherLengths);
        } else if (letter(ch) && (i == 0 || !letter(title[i - 1]))) {
            std::size_t e = i;
            while (e < title.size() && letter(title[e])) ++e;
            const std::string word = LowerAscii(title.substr(i, e - i));
            other = word.starts_with("ph") || word.starts_with("deg") || word.starts_with("ang") ||
                    word == "rad";
        }
    }
    if (other)
        throw rtl::EReadError("Die Spaltenüberschrift „" + TrimRightSpaces(std::string(title)) +
                              "“ beschreibt andere Spalten, als das Programm liest: " + kEznecColumnsRead);
}

// The first data line holds seven numbers. A line of numbers only with another count (a
// magnitude-and-phase file, six columns) is refused with the title; an empty line or one holding
// text is left to the reader, which says what it lacks or names the word; the last line of a file
// cut short may lack its last words.
void CheckEznecDataWords(std::string_view title, std::string_view line, bool open) {
    std::size_t pos = 0;
    int n = 0;
    for (std::string_view w = NextEznecWord(line, pos); !w.empty(); w = NextEznecWord(line, pos)) {
        if (!IsEznecNumberWord(w)) return;
        ++n;
    }
    if (n == 0 || n == 7 || (open && n < 7)) return;
    throw rtl::EReadError(rtl::Format("Die erste Datenzeile unter der Spaltenüberschrift „%s“ enthält %d "
                                      "Zahlen; das Programm liest Zeilen mit 7 Zahlen: ",
                                      TrimRightSpaces(std::string(title)), n) +
                          kEznecColumnsRead);
}

void DropLastLine(NearFieldText& l) { l.Delete(l.Count() - 1); }
void DropLastLine(LineStream&) {}  // the reader stops before it

constexpr Expected kEznecPower{"die Leistung", "„Power = 100 watts“", kEznecFile};
constexpr Expected kEznecData{kFieldLine, nullptr, kEznecFile, true};

// The power of a line beginning with "Power": its first word that starts like a number
// ("Power = 1.5E+03 watts": 1500), whole, with '.' as decimal separator too; a word that is no
// number, or none, is refused.
double EznecPower(std::string_view line, const Expected& e) {
    std::size_t pos = 0;
    NextEznecWord(line, pos, true);  // "Power"
    for (std::string_view w = NextEznecWord(line, pos, true); !w.empty(); w = NextEznecWord(line, pos, true))
        if ((w[0] >= '0' && w[0] <= '9') || w[0] == '+' || w[0] == '-' || w[0] == '.' || w[0] == ',')
            return WordToDouble(w, e, w, pos == line.size());
    RaiseMissing(e);
}

template <class Lines>
void ParseEznec(Lines& l, const EznecFacts& f, ReaderContext& c) {
    // A last line of at most one character is dropped.
    long long last = l.Count() - 1;
    if (last >= 0 && rtl::CodePointCount(l[last]) <= 1) {
        DropLastLine(l);
        --last;
    }
    const auto within = [last](long long i) { return i >= 0 && i <= last; };
    // The line the file ends in, when no line end follows it (-1: none read).
    const long long open = l.LastLineOpen() && l.Count() - 1 <= last ? last : -1;
    const EznecFacts::Header& h = f.HeaderLines();

    // Power (the index error when there is no such line). Without the lines that follow it in a
    // whole file the file may have been cut before it.
    if (!within(h.power)) {
        const bool cut = !within(f.columns) && !within(h.electr) && !within(h.magnet);
        RaiseNoLine("Die Datei enthält keine Zeile „Power = … watts“" + FormatTail(kEznecData, cut));
    }
    c.Line = h.power;
    SetFilePower(c, EznecPower(l[h.power], h.power == open ? CutShort(kEznecPower) : kEznecPower));
    c.Line = -1;

    // Of a "Magnet" and an "Electr" line the later one decides; neither: electric.
    const bool magnetic = within(h.magnet) && !(within(h.electr) && h.electr > h.magnet);
    const long long first = (within(f.columns) ? f.columns : last + 1) + 1;
    if (within(f.columns)) {
        c.Line = f.columns;
        const std::string title(l[f.columns]);
        CheckEznecColumns(title);
        if (within(first)) {
            c.Line = first;
            CheckEznecDataWords(title, l[first], first == open);
        }
        c.Line = -1;
    }

    const bool fast = FastPathAllowed();
    c.Points.Reserve(LinesIn(l.Count(), first, last));
    Pacer pacer(c);
    PlaceCheck grid;
    grid.Begin(LinesIn(l.Count(), first, last));
    const double lift = magnetic ? 100 : 0;
    static constexpr Expected cutData = CutShort(kEznecData);
    for (long long i = first; i <= last; ++i) {
        const std::string_view line = l[i];
        c.Line = i;
        // Text inside or between the seven numbers is refused, as in a NEC report.
        WordCursor w(line, fast, i == open ? cutData : kEznecData, true);
        const double x = w.Number(), y = w.Number(), z = w.Number();
        const double ex = w.Number(), ey = w.Number(), ez = w.Number(), e = w.Number();
        w.WordEnds();
        if ((ex < 0) | (ey < 0) | (ez < 0) | (e < 0)) [[unlikely]]
            RaiseNegativeWord(line, 3, kEznecData);
        const double xr = Coordinate(x, kEznecData), yr = Coordinate(y, kEznecData);
        const double zr = Coordinate(z, kEznecData) + lift;
        c.Points.Append(xr, yr, zr, e, ex, ey, ez);
        grid.Add(x, y, z, xr, yr, zr - lift);
        pacer.Point(i - first, last - first);
    }
    pacer.Finish();
    c.Line = -1;
    grid.End();
}

// ---- NEC reports --------------------------------------------------------------------------

enum class NecLayout { NecWin, FourNec2 };

const Expected& NecData(NecLayout layout) {
    static constexpr Expected necWin{kFieldLine, nullptr, kNecWinFile, true},
        fourNec2{kFieldLine, nullptr, k4nec2File, true};
    return layout == NecLayout::NecWin ? necWin : fourNec2;
}

// A note of the simulation engine between the data lines of a block, written where it limited
// its integration step near a wire over real ground ("  ROM2 -- STEP SIZE LIMITED AT Z = ...").
bool IsStepSizeNote(std::string_view s) { return s.find("STEP SIZE LIMITED") != std::string_view::npos; }

// One block of a report: lines From..To. Notes are skipped and counted (Notes), also those
// between the title and From (the engine may write them before the first data line); Read ends
// as the number of data lines read. False when an empty line ended the reader (NEC-Win Pro). The
// components are peak values: both fields are divided by the square root of 2.
struct NecBlock {
    long long title, from, to;
    bool electric;
    long long read = 0;
};

bool IsNecDataLine(std::string_view s);

// Word K (from 0) of a line cut into NumberRunChars words; empty when the line has fewer.
std::string_view NthWord(std::string_view s, int k) {
    std::size_t p = 0;
    for (int n = 0;; ++n) {
        while (p < s.size() && !NumberRunChars.Contains(s[p])) ++p;
        const std::size_t b = p;
        while (p < s.size() && NumberRunChars.Contains(s[p])) ++p;
        if (b == p) return {};
        if (n == k) return s.substr(b, p - b);
    }
}

// A magnitude column holds a negative number (the phases may be negative): refused as a word
// that is no field strength.
[[noreturn, gnu::noinline]] void RaiseNegativeMagnitude(std::string_view line, int k, const Expected& e) {
    throw rtl::EConvertError(ExpectedText(e) + ", doch der Betrag " + QuotedWord(NthWord(line, k)) +
                             " ist negativ" + FormatTail(e, false));
}

template <class Lines>
bool ReadNecBlock(Lines& l, ReaderContext& c, Pacer& pacer, PlaceCheck& grid, NecBlock& b, NecLayout layout,
                  long long& Notes) {
    const bool fast = FastPathAllowed();
    // The line the file ends in, when no line end follows it.
    const long long open = l.LastLineOpen() ? l.Count() - 1 : -1;
    const Expected& data = NecData(layout);
    const Expected cutData = CutShort(data);
    if (b.title >= 0)
        for (long long i = b.title + 1; i < b.from && i < l.Count(); ++i)
            if (IsStepSizeNote(l[i])) ++Notes;
    for (long long i = b.from; i <= b.to; ++i) {
        const std::string_view line = l[i];
        c.Line = i;
        if (layout == NecLayout::NecWin && line.empty()) {
            pacer.Finish();
            c.Line = -1;
            grid.End();
            return false;
        }
        double x, y, z, cx, cy, cz;
        // A note holds text, which the cursor refuses: only then is the line looked at as a note.
        try {
            WordCursor w(line, fast, i == open ? cutData : data, true);
            x = w.Number();
            y = w.Number();
            z = w.Number();
            cx = w.Number();
            w.Skip();
            cy = w.Number();
            w.Skip();
            cz = w.Number();
            w.End();  // the last phase (a line may end before it) and nothing else
        } catch (const rtl::Exception&) {
            if (!IsStepSizeNote(line) || IsNecDataLine(line)) throw;
            ++Notes;
            continue;
        }
        if (cx < 0 || cy < 0 || cz < 0) [[unlikely]]
            RaiseNegativeMagnitude(line, cx < 0 ? 3 : cy < 0 ? 5 : 7, i == open ? cutData : data);
        cx /= Sqrt2;
        cy /= Sqrt2;
        cz /= Sqrt2;
        const double mag = std::sqrt(cx * cx + cy * cy + cz * cz);
        const double xr = Coordinate(x, data), yr = Coordinate(y, data);
        double zr = Coordinate(z, data);
        if (!b.electric) zr += 100;
        c.Points.Append(xr, yr, zr, mag, cx, cy, cz);
        grid.Add(x, y, z, xr, yr, b.electric ? zr : zr - 100);
        ++b.read;
        pacer.Point(i - b.from, b.to - b.from);
    }
    pacer.BlockEnd();
    c.Line = -1;
    grid.End();
    return true;
}

// A word of digits with an optional sign, decimal separator ('.' or ',') and exponent.
bool IsNumberWord(std::string_view w) {
    std::size_t i = 0;
    const std::size_t n = w.size();
    if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < n && IsDigit(w[i]); ++i) ++digits;
    if (i < n && (w[i] == '.' || w[i] == ',')) {
        for (++i; i < n && IsDigit(w[i]); ++i) ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (w[i] == 'E' || w[i] == 'e')) {
        ++i;
        if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
        std::size_t expDigits = 0;
        for (; i < n && IsDigit(w[i]); ++i) ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == n;
}

// A data line of a NEC report begins with three numbers (x, y, z); the column titles do not.
bool IsNecDataLine(std::string_view s) {
    const char* p = s.data();
    const char* const e = p + s.size();
    for (int k = 0; k < 3; ++k) {
        while (p < e && !NumberRunChars.Contains(*p)) ++p;
        if (p == e) return false;
        const char* b = p;
        while (p < e && NumberRunChars.Contains(*p)) ++p;
        if (!IsNumberWord(std::string_view(b, static_cast<std::size_t>(p - b)))) return false;
    }
    return true;
}

// The last data line of lines From..Before-1 (From - 1: none). Read forward in windows that
// grow towards From, so that a file read in blocks is read on rather than searched backwards.
template <class Lines>
long long LastDataLine(Lines& l, long long from, long long before) {
    before = std::min(before, l.Count());
    for (long long end = before, size = 16; end > from; end -= size, size *= 2) {
        const long long begin = std::max(from, end - size);
        long long last = -1;
        for (long long i = begin; i < end; ++i)
            if (IsNecDataLine(l[i])) last = i;
        if (last >= 0) return last;
    }
    return from - 1;
}

// Which block title a line, less its leading blanks, begins (the beginning of a title cut short):
// 1 the electric, 2 the magnetic, 3 either ("-------- NEAR"), 0 none.
int BeginsTitle(std::string_view s) {
    constexpr std::string_view electric = "-------- NEAR ELECTRIC FIELDS";
    constexpr std::string_view magnetic = "-------- NEAR MAGNETIC FIELDS";
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (s.empty()) return 0;
    return (electric.starts_with(s) ? 1 : 0) | (magnetic.starts_with(s) ? 2 : 0);
}

bool Contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

// A frequency line of the report ("FREQUENCY : 1.4000E+01 MHz", "FREQUENCY= 1.4000E+01 MHZ"):
// the text after the sign, else empty.
std::string_view FrequencyText(std::string_view s) {
    const std::size_t at = s.find("FREQUENCY");
    if (at == std::string_view::npos) return {};
    std::size_t p = at + 9;
    while (p < s.size() && s[p] == ' ') ++p;
    if (p == s.size() || (s[p] != ':' && s[p] != '=')) return {};
    return s.substr(p + 1);
}

// The card name of the report's echo of an input card ("DATA CARD No:   4 NH   0 ..."), else
// empty; First, when given, receives the card's first number as written (empty when none).
std::string_view EchoedCard(std::string_view s, std::string_view* First = nullptr) {
    const std::size_t at = s.find("DATA CARD");
    if (at == std::string_view::npos) return {};
    std::size_t p = at + 9;
    while (p < s.size() && !IsDigit(s[p])) ++p;
    while (p < s.size() && IsDigit(s[p])) ++p;
    while (p < s.size() && s[p] == ' ') ++p;
    const std::size_t b = p;
    while (p < s.size() && s[p] != ' ') ++p;
    const std::string_view name = s.substr(b, p - b);
    if (First) {
        while (p < s.size() && s[p] == ' ') ++p;
        const std::size_t f = p;
        while (p < s.size() && s[p] != ' ') ++p;
        *First = s.substr(f, p - f);
    }
    return name;
}

// One field block of a report: its title line, its start (its first data line within the five
// lines below the title, else the fifth line below it; -1: the file ends before) and the first
// empty line at or after the start (-1: none), and the run it belongs to: the index of the last
// power line before its title (-1: none). Frequency: the last frequency line before the title
// (-1: none). Sphere: the last near-field card of its kind echoed before it asks for points on a
// sphere (its first number 1), whose points the engine writes in x, y and z as those of a grid.
struct NecTitle {
    long long title, start = -1, empty = -1;
    bool electric;
    long long run;
    long long frequency = -1;
    bool sphere = false;
};

// What the NEC readers need to know of the lines before they read the points. A report holds one
// power budget ("INPUT POWER") per run of the engine: a frequency of a sweep, or an execution
// after cards that change the antenna. The field blocks after a power budget, up to the next one,
// are that run's. Lines without an 'N' hold none of the texts looked for (every data line).
struct NecFacts {
    std::vector<long long> power;      // the power lines, each beginning a run
    std::vector<long long> frequency;  // per run: the last frequency line before it (-1: none)
    std::vector<NecTitle> blocks;      // in the order of their titles
    // Lines that end a NEC-Win Pro block at the latest: titles, power lines, card echoes and
    // frequency lines (the next run's tables follow them).
    std::vector<long long> marks;
    long long lastFrequency = -1;
    bool nhCard = false;        // the card echo holds a magnetic near-field card
    bool oneNearCard = false;   // the engine's note that a sweep takes one near-field card only
    bool sphereE = false, sphereH = false;  // the last NE, NH card echoed asks for a sphere
    std::size_t pendingStart = 0, pendingEmpty = 0;

    void operator()(long long i, std::string_view s) {
        for (std::size_t k = pendingStart; k < blocks.size(); ++k) {
            NecTitle& b = blocks[k];
            if (b.start < 0 && i > b.title && (i == b.title + 5 || IsNecDataLine(s))) b.start = i;
        }
        while (pendingStart < blocks.size() && blocks[pendingStart].start >= 0) ++pendingStart;
        if (s.empty()) {
            for (std::size_t k = pendingEmpty; k < blocks.size(); ++k) {
                NecTitle& b = blocks[k];
                if (b.start < 0 || b.start > i) break;
                if (b.empty < 0) b.empty = i;
            }
            while (pendingEmpty < blocks.size() && blocks[pendingEmpty].empty >= 0) ++pendingEmpty;
            return;
        }
        if (!std::memchr(s.data(), 'N', s.size())) return;
        const long long run = static_cast<long long>(power.size()) - 1;
        bool mark = true;
        if (Contains(s, "INPUT POWER")) {
            power.push_back(i);
            frequency.push_back(lastFrequency);
        } else if (Contains(s, "NEAR ELECTRIC FIELDS")) {
            blocks.push_back({i, -1, -1, true, run, lastFrequency, sphereE});
        } else if (Contains(s, "NEAR MAGNETIC FIELDS")) {
            blocks.push_back({i, -1, -1, false, run, lastFrequency, sphereH});
        } else if (std::string_view first, card = EchoedCard(s, &first); !card.empty()) {
            if (card == "NH") nhCard = true;
            if (card == "NE") sphereE = first == "1";
            if (card == "NH") sphereH = first == "1";
        } else if (Contains(s, "FREQUENCY")) {
            if (!FrequencyText(s).empty()) lastFrequency = i;
        } else {
            mark = false;
            if (Contains(s, "ONLY ONE NEAR FIELD CARD")) oneNearCard = true;
        }
        if (mark) marks.push_back(i);
    }
};

// The power word of the text after "INPUT POWER": its first FloatChars word, and the whole word
// around it up to the blanks, tabs and controls (what an error quotes: "-NAN", not "-"). Joined
// tells text or a mark joined to the number ("5_4534E-03", "1.0D+00"), which a data line refuses.
struct PowerWord {
    std::string_view number, whole;
    bool joined = false;
};

PowerWord FindPowerWord(std::string_view rest) {
    std::size_t b = 0;
    while (b < rest.size() && !FloatChars.Contains(rest[b])) ++b;
    std::size_t e = b;
    while (e < rest.size() && FloatChars.Contains(rest[e])) ++e;
    std::size_t wb = b, we = e;
    const auto blank = [](char ch) { return static_cast<unsigned char>(ch) <= ' '; };
    while (wb > 0 && !blank(rest[wb - 1])) --wb;
    while (we < rest.size() && !blank(rest[we])) ++we;
    // A mark between the number and another word character, or text right after the number.
    const auto markJoins = [&](std::size_t at, int dir) {
        while (at < rest.size() && IsMark(rest[at])) at += dir;
        return at < rest.size() && NumberRunChars.Contains(rest[at]) && !IsMark(rest[at]);
    };
    bool joined = false;
    if (b < e) {
        if (e < rest.size() && (IsText(rest[e]) || (IsMark(rest[e]) && markJoins(e, 1)))) joined = true;
        if (b > 0 && IsMark(rest[b - 1]) && markJoins(b - 1, -1)) joined = true;
    }
    return {rest.substr(b, e - b), rest.substr(wb, we - wb), joined};
}

// The line for the script window when the report holds notes of the engine.
std::string StepSizeInfo(const std::string& FileName, long long Notes) {
    return rtl::Format("Datei %s: %d %s „STEP SIZE LIMITED“ übergangen; die Simulation hat ihre "
                       "Integrationsschrittweite nahe einem Draht über Grund begrenzt, die Werte "
                       "dort können ungenauer sein",
                       rtl::ExtractFileName(FileName), Notes, Notes == 1 ? "Hinweis" : "Hinweise");
}

// The frequency (MHz) a frequency line names; False when the line (-1: none) names none.
template <class Lines>
bool FrequencyAt(Lines& l, long long frequencyLine, double& MHz) {
    if (frequencyLine < 0) return false;
    const std::string text(l[frequencyLine]);
    const PowerWord w = FindPowerWord(FrequencyText(text));
    long double v;
    if (w.number.empty() || !rtl::TryStrToFloat(DotToComma(std::string(w.number)), v)) return false;
    MHz = static_cast<double>(v);
    return std::isfinite(MHz);
}

// "bei 3,65 MHz", or the words for a frequency not known.
std::string AtFrequency(bool known, double MHz) {
    return known ? "bei " + rtl::FloatToStr(MHz) + " MHz" : "bei unbekannter Frequenz";
}

// The line for the script window when later runs of the report hold field blocks. Where runs
// with field blocks share the frequency of the run read (free space, then real ground), the line
// names which of them was read: Nth of Of.
template <class Lines>
std::string LaterRunsInfo(Lines& l, long long frequencyLine, const std::string& FileName, long long left,
                          long long Nth, long long Of) {
    double f = 0;
    const bool known = FrequencyAt(l, frequencyLine, f);
    const std::string at = AtFrequency(known, f);
    const std::string which =
        Of > 1 ? rtl::Format(" (%d. von %d Rechenläufen %s)", Nth, Of, at) : std::string();
    return rtl::Format("Datei %s: Feldstärken %s gelesen%s; %d %s späterer Rechenläufe nicht gelesen",
                       rtl::ExtractFileName(FileName), at, which, left, left == 1 ? "Block" : "Blöcke");
}

template <class Lines>
void ParseNec(Lines& l, const NecFacts& f, ReaderContext& c, NecLayout layout, const std::string& FileName) {
    const char* const format = layout == NecLayout::NecWin ? kNecWinFile : k4nec2File;
    const bool fourNec2 = layout == NecLayout::FourNec2;
    const long long n = l.Count();
    const Expected data = NecData(layout);

    // The run read: that of the first electric block, else of the first magnetic block (the
    // first run when there is neither). Its electric and magnetic blocks must be of one run.
    const NecTitle* firstE = nullptr;
    const NecTitle* firstH = nullptr;
    for (const NecTitle& b : f.blocks) {
        if (b.electric && !firstE) firstE = &b;
        if (!b.electric && !firstH) firstH = &b;
    }
    if (f.power.empty())
        RaiseNoLine("Die Datei enthält keine Zeile mit „INPUT POWER“" + FormatTail(data, f.blocks.empty()));
    const long long run = firstE ? firstE->run : firstH ? firstH->run : 0;
    // Blocks before every power line (a layout that writes the power budget after its fields)
    // take the first power line, as a report of one run does.
    const std::size_t budget = run < 0 ? 0 : static_cast<std::size_t>(run);
    if (firstE && firstH && firstE->run != firstH->run)
        throw rtl::EReadError(
            "Die elektrischen und die magnetischen Feldstärken der Datei stammen aus verschiedenen "
            "Rechenläufen (nach verschiedenen Leistungsbilanzen „INPUT POWER“) und gehören nicht "
            "zusammen");

    // Points on a sphere come as rings around the centre, no plane of a grid.
    for (const NecTitle& b : f.blocks)
        if (b.run == run && b.sphere)
            throw rtl::EReadError(std::string("Die Feldstärken der Datei sind auf einer Kugel angefordert (Karte ") +
                                  (b.electric ? "NE" : "NH") +
                                  " mit 1 als erster Zahl); das Programm zeigt nur rechtwinklige Raster");

    // The power line taken must be of the run of the fields: a frequency line of another
    // frequency between the two begins a run whose own power line is missing.
    if (const NecTitle* first = firstE && (!firstH || firstE->title < firstH->title) ? firstE : firstH;
        first && first->frequency >= 0 && f.frequency[budget] >= 0 && first->frequency != f.frequency[budget]) {
        double fields = 0, taken = 0;
        if (FrequencyAt(l, first->frequency, fields) && FrequencyAt(l, f.frequency[budget], taken) &&
            fields != taken)
            RaiseNoLine("Zu den Feldstärken " + AtFrequency(true, fields) +
                        " fehlt die Zeile mit „INPUT POWER“ ihres Rechenlaufs; die Eingangsleistung des "
                        "Rechenlaufs " +
                        AtFrequency(true, taken) + " gilt für sie nicht" + FormatTail(data, true));
    }

    // Power: the run's power line, less everything up to the last occurrence of "INPUT POWER"
    // and the one character after it; the first FloatChars word (the index error when none).
    const long long powerLine = f.power[budget];
    const std::string pline(l[powerLine]);
    c.Line = powerLine;
    const std::string rest = DropLeft(pline, PosAfterLast(pline, "INPUT POWER"));
    Expected power{"die Eingangsleistung", "„INPUT POWER = 1.0000E+02 WATTS“", format};
    power.cut = l.LastLineOpen() && powerLine == n - 1;
    // An engine writes a power it could not compute (a broken model) as "NAN" or "-NAN".
    {
        std::size_t b = 0;
        while (b < rest.size() && (static_cast<unsigned char>(rest[b]) <= ' ' || rest[b] == '=')) ++b;
        std::size_t e = b;
        while (e < rest.size() && static_cast<unsigned char>(rest[e]) > ' ') ++e;
        std::string_view word = std::string_view(rest).substr(b, e - b);
        const std::string_view whole = word;
        if (!word.empty() && (word.front() == '-' || word.front() == '+')) word.remove_prefix(1);
        if (word.size() == 3 && (word[0] | 0x20) == 'n' && (word[1] | 0x20) == 'a' && (word[2] | 0x20) == 'n')
            throw rtl::EConvertError("Die Simulation hat für die Eingangsleistung keine Zahl berechnet (" +
                                     QuotedWord(whole) + "); das Modell sollte geprüft werden");
    }
    const PowerWord pw = FindPowerWord(rest);
    if (pw.number.empty()) RaiseMissing(power);
    if (pw.joined) RaiseNoNumber(power, pw.whole, rest.ends_with(pw.whole));
    {
        long double v;
        SetFilePower(c, FastPathAllowed() && FastDecimalToFloat(pw.number, v)
                            ? static_cast<double>(v)
                            : WordToDouble(pw.number, power, pw.whole, rest.ends_with(pw.whole)));
    }
    c.Line = -1;

    std::vector<const NecTitle*> blocksE, blocksH;
    for (const NecTitle& b : f.blocks)
        if (b.run == run) (b.electric ? blocksE : blocksH).push_back(&b);
    const long long left = static_cast<long long>(f.blocks.size() - blocksE.size() - blocksH.size());

    // A complete report ends each block with an empty line and further text: an electric block
    // that runs to the end of the file, a last line without a line end that begins a block's
    // title, or a card echo with a magnetic near-field card and no magnetic block, is the rest of
    // a report cut short. Refused before any point is read.
    for (const NecTitle* b : blocksE)
        if (b->empty < 0) RaiseNoLine("Die Datei endet in den elektrischen Feldstärken" + FormatTail(data, true));
    if (const int t = l.LastLineOpen() && n > 0 && (f.blocks.empty() || f.blocks.back().title != n - 1)
                          ? BeginsTitle(l[n - 1])
                          : 0) {
        // The beginning both titles share is taken for the one the report still lacks.
        const bool electric = t == 1 || (t == 3 && !firstE);
        const bool magnetic = t == 2 || (t == 3 && firstE && !firstH);
        RaiseNoLine(std::string(electric   ? "Die Datei endet in der Überschrift der elektrischen Feldstärken"
                                : magnetic ? "Die Datei endet in der Überschrift der magnetischen Feldstärken"
                                           : "Die Datei endet in der Überschrift eines Feldstärkenblocks") +
                    FormatTail(data, true));
    }
    if (!firstH && f.nhCard && !f.oneNearCard)
        RaiseNoLine("Die Datei endet nach den elektrischen Feldstärken; die magnetischen, die sie "
                    "ankündigt, fehlen" +
                    FormatTail(data, true));

    // A block whose title is too near the end for a start lies past the end. A 4nec2 block ends
    // before its first empty line, at the last line when there is none. A NEC-Win Pro block
    // ends at its last data line before the next title, power line, card echo or frequency line
    // (at the end of the file when none follows).
    const auto startOf = [](const NecTitle& b) { return b.start >= 0 ? b.start : b.title + 5; };
    const auto endOf = [&](const NecTitle& b) {
        if (fourNec2) return (b.empty >= 0 ? b.empty : n) - 1;
        const auto next = std::upper_bound(f.marks.begin(), f.marks.end(), b.title);
        return LastDataLine(l, startOf(b), next != f.marks.end() ? *next : n);
    };
    std::vector<long long> endsE, endsH;
    for (const NecTitle* b : blocksE) endsE.push_back(endOf(*b));
    for (const NecTitle* b : blocksH) endsH.push_back(endOf(*b));
    // With room for the impedance planes an import builds from an electric and a magnetic
    // block of the same grid, so that the arrays need not move then (room not written to
    // costs no memory).
    long long linesE = 0, linesH = 0;
    for (std::size_t k = 0; k < blocksE.size(); ++k) linesE += LinesIn(n, startOf(*blocksE[k]), endsE[k]);
    for (std::size_t k = 0; k < blocksH.size(); ++k) linesH += LinesIn(n, startOf(*blocksH[k]), endsH[k]);
    c.Points.Reserve(linesE + linesH + std::min(linesE, linesH));

    long long notes = 0;
    const auto noted = [&] {
        if (notes > 0 && c.Info) c.Info(StepSizeInfo(FileName, notes));
        if (left > 0 && c.Info) {
            // The runs with field blocks at the frequency of the run read, and its place among them.
            long long nth = 0, of = 0;
            double at = 0, other = 0;
            if (FrequencyAt(l, f.frequency[budget], at)) {
                long long prev = -2;
                for (const NecTitle& b : f.blocks) {
                    if (b.run == prev) continue;
                    prev = b.run;
                    const long long line = f.frequency[b.run < 0 ? 0 : static_cast<std::size_t>(b.run)];
                    if (line == f.frequency[budget] || (FrequencyAt(l, line, other) && other == at)) {
                        ++of;
                        if (b.run <= run) ++nth;
                    }
                }
            }
            c.Info(LaterRunsInfo(l, f.frequency[budget], FileName, left, nth, of));
        }
    };
    Pacer pacer(c);
    // No two points of one field type share a place, in all blocks of the run together.
    PlaceCheck placesE, placesH;
    placesE.Begin(linesE);
    placesH.Begin(linesH);
    std::vector<long long> readE;
    for (std::size_t k = 0; k < blocksE.size(); ++k) {
        const NecTitle* t = blocksE[k];
        NecBlock b{t->title, startOf(*t), endsE[k], true};
        if (!ReadNecBlock(l, c, pacer, placesE, b, layout, notes)) {
            noted();
            return;
        }
        readE.push_back(b.read);
    }
    for (std::size_t k = 0; k < blocksH.size(); ++k) {
        const NecTitle& t = *blocksH[k];
        const long long start = startOf(t);
        // A magnetic block that runs to the end of the file with fewer data lines than the
        // electric block of its place is the rest of a report cut short (a complete block ends
        // with an empty line).
        if (t.empty < 0 && k < readE.size()) {
            long long dataLines = 0;
            for (long long i = start; i < n; ++i)
                if (IsNecDataLine(l[i])) ++dataLines;
            if (dataLines < readE[k]) {
                c.Line = -1;
                RaiseNoLine("Die Datei endet, bevor die magnetischen Feldstärken so viele Zeilen haben "
                            "wie die elektrischen" +
                            FormatTail(data, true));
            }
        }
        NecBlock b{t.title, start, endsH[k], false};
        if (!ReadNecBlock(l, c, pacer, placesH, b, layout, notes)) break;
    }
    pacer.Finish();
    noted();
}

// ---- MMANA --------------------------------------------------------------------------------

// Lines 1..last; False when an empty line ended the reader.
constexpr Expected kMManaData{"eine durch Kommas geteilte Zeile mit Koordinaten und Feldstärke",
                              nullptr, kMManaFile, true};

template <class Lines>
bool ReadMManaPass(Lines& l, ReaderContext& c, Pacer& pacer, bool electric) {
    const bool fast = FastPathAllowed();
    const long long n = l.Count();
    // The line the file ends in, when no line end follows it.
    const long long open = l.LastLineOpen() ? n - 1 : -1;
    static constexpr Expected cutData = CutShort(kMManaData);
    // The magnetic pass keeps its coordinates; its places are judged as if they were rounded.
    PlaceCheck grid;
    grid.Begin(n - 1);
    const auto judged = [&] {
        c.Line = -1;
        grid.End();
    };
    for (long long i = 1; i < n; ++i) {
        const std::string_view line = l[i];
        c.Line = i;
        if (line.empty()) {
            pacer.Finish();
            judged();
            return false;
        }
        FieldCursor f(line, fast, i == open ? cutData : kMManaData);
        const double x = f.Number(), y = f.Number(), z = f.Number();
        f.Skip();
        f.Skip();
        f.Skip();
        const double v = f.Magnitude() / Sqrt2;
        if (electric) {
            const double xr = Coordinate(x, kMManaData), yr = Coordinate(y, kMManaData),
                         zr = Coordinate(z, kMManaData);
            c.Points.Append(xr, yr, zr, v, 0, 0, v);
            grid.Add(x, y, z, xr, yr, zr);
        } else {
            c.Points.Append(x, y, z + 100, v, 0, 0, v);
            grid.AddKept(x, y, z);
        }
        pacer.Point(i, n - 1);
    }
    pacer.BlockEnd();
    judged();
    return true;
}

// A file whose first line names neither unit holds no MMANA near field: the index error, since
// the reader finds no line it can read.
template <class Lines>
void ParseMMana(Lines& l, ReaderContext& c) {
    bool electric = false, magnetic = false;
    if (l.Count() > 0) {
        const std::string_view units = l[0];
        electric = units.find("V/m") != std::string_view::npos;
        magnetic = units.find("AT/m") != std::string_view::npos;
    }
    // An empty file, or one that ends in its first line, may have been cut short.
    if (!electric && !magnetic)
        RaiseNoLine(std::string("Die erste Zeile nennt weder „V/m“ noch „AT/m“; die Datei ") +
                    (l.Count() == 0 || (l.Count() == 1 && l.LastLineOpen())
                         ? "ist unvollständig oder keine " + std::string(kMManaFile)
                         : std::string("enthält kein MMANA-Nahfeld")));
    Pacer pacer(c);
    c.Points.Reserve((l.Count() - 1) * ((electric ? 1 : 0) + (magnetic ? 1 : 0)));
    if (electric && l.Count() >= 2 && !ReadMManaPass(l, c, pacer, true)) return;
    if (magnetic && l.Count() >= 2) ReadMManaPass(l, c, pacer, false);
    pacer.Finish();
}

}  // namespace

long double NumberWordToFloat(std::string_view Word) { return ToFloat(Word, FastPathAllowed()); }

int GaugePercent(long long Done, long long Span) {
    if (Span == 0) return 100;
    return static_cast<int>(
        rtl::Round(static_cast<long double>(100 * Done) / static_cast<long double>(Span)));
}

// ---- Entry points -------------------------------------------------------------------------

namespace {

// The file is read in blocks: once for the facts before the points and the encoding, once for
// the points. An error names the file and the line being read.
template <class Facts, class Parse>
void LoadFile(const std::string& FileName, ReaderContext& c, Facts facts, Parse parse) {
    c.Line = -1;
    try {
        LineStream lines(FileName);
        lines.Scan(facts);
        parse(lines, facts);
    } catch (ELineTooLong& e) {
        NameFileInError(e, FileName, e.Line);
        throw;
    } catch (rtl::EFOpenError&) {
        throw;
    } catch (rtl::Exception& e) {
        NameFileInError(e, FileName, c.Line + 1);
        NameEncodingInError(e, FileName);
        throw;
    }
}

struct NoFacts {
    void operator()(long long, std::string_view) {}
};

}  // namespace

void LoadEznec(const std::string& FileName, ReaderContext& Ctx) {
    BeginRead(Ctx, ReaderPower);
    LoadFile(FileName, Ctx, EznecFacts{}, [&Ctx](auto& l, const EznecFacts& f) { ParseEznec(l, f, Ctx); });
}

void ReadEznec(NearFieldText& Lines, ReaderContext& Ctx) {
    BeginRead(Ctx, ReaderPower);
    EznecFacts f;
    ForEachLine(Lines, f);
    ParseEznec(Lines, f, Ctx);
}

void LoadNecWin(const std::string& FileName, ReaderContext& Ctx) {
    BeginRead(Ctx, ReaderPower);
    LoadFile(FileName, Ctx, NecFacts{},
             [&](auto& l, const NecFacts& f) { ParseNec(l, f, Ctx, NecLayout::NecWin, FileName); });
}

void ReadNecWin(const NearFieldText& Lines, ReaderContext& Ctx, const std::string& FileName) {
    BeginRead(Ctx, ReaderPower);
    NecFacts f;
    ForEachLine(Lines, f);
    ParseNec(Lines, f, Ctx, NecLayout::NecWin, FileName);
}

void Load4nec2(const std::string& FileName, ReaderContext& Ctx) {
    BeginRead(Ctx, ReaderPower);
    LoadFile(FileName, Ctx, NecFacts{},
             [&](auto& l, const NecFacts& f) { ParseNec(l, f, Ctx, NecLayout::FourNec2, FileName); });
}

void Read4nec2(const NearFieldText& Lines, ReaderContext& Ctx, const std::string& FileName) {
    BeginRead(Ctx, ReaderPower);
    NecFacts f;
    ForEachLine(Lines, f);
    ParseNec(Lines, f, Ctx, NecLayout::FourNec2, FileName);
}

void LoadMMana(const std::string& FileName, ReaderContext& Ctx) {
    BeginRead(Ctx, MMANAPower);
    LoadFile(FileName, Ctx, NoFacts{}, [&Ctx](auto& l, const NoFacts&) { ParseMMana(l, Ctx); });
}

void ReadMMana(const NearFieldText& Lines, ReaderContext& Ctx) {
    BeginRead(Ctx, MMANAPower);
    ParseMMana(Lines, Ctx);
}

}  // namespace nearfield

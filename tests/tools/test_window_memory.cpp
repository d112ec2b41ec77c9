// A long session: every tool window opened and closed many times, as its menu item does it,
// leaves the heap as it found it. An assistive client asks for the accessibility interface of
// every widget while the window is up, so the interfaces Qt keeps per widget are counted too.
// Under a window system the libraries below the program keep some bytes for every window made
// (the X library keeps records of the requests that set the window's properties until the
// connection closes): each window's growth is held against that of a bare window measured the
// same way on the same display, which is nothing where there is no window system.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "components/base/kitsysin.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Presenter.h"
#include "tests/support/ModalCloser.h"
#include "tests/support/ProcessMemory.h"
#include "tests/tools/ToolFixture.h"
#include "tools/BooleanDialog.h"
#include "tools/CopyRight.h"
#include "tools/FormLib.h"
#include "tools/KoaxCalc.h"
#include "tools/SysInfo.h"
#include "tools/SysLib.h"

#if defined(__SANITIZE_ADDRESS__)
#define FELDOR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FELDOR_TEST_ASAN 1
#endif
#endif

namespace {

using testsupport::HeapInUse;

// Cycles per measured run; the sanitizer's allocator is slow, and its own leak check runs at
// the end of the program.
#ifdef FELDOR_TEST_ASAN
constexpr int kRunCycles = 9;
#else
constexpr int kRunCycles = 70;
#endif
constexpr int kRuns = 7;
constexpr int kMaxRuns = 14;
constexpr int kWarmUp = 30;  // fonts, glyphs and style caches fill during the first openings
// Bytes per opening that a window may grow the heap by beyond a bare window (Qt's own slow fill):
// less than the 48-byte block that a leaked object of 32 bytes takes.
constexpr double kAllowance = 40.0;

void Settle() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What an assistive client does with a shown window: asks for every widget's interface.
void QueryAccessibility(gui::TCustomForm& form) {
    QAccessible::queryAccessibleInterface(form.Widget());
    for (QWidget* w : form.Widget()->findChildren<QWidget*>()) QAccessible::queryAccessibleInterface(w);
}

// A bare window with a title, shown, asked for its interfaces and closed: what the window system
// and the libraries below the program keep for every window.
void BareWindowCycle() {
    auto* window = new QWidget;
    window->resize(300, 200);
    window->setWindowTitle(QStringLiteral("Fenster"));
    window->setWindowIconText(QStringLiteral("Fenster"));
    window->show();
    Settle();
    QAccessible::queryAccessibleInterface(window);
    window->close();
    delete window;
}

class WindowMemory : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        // The windows that show the processor's clock count it for a millisecond instead of
        // half a second, so that they open as often as the others: the clock's changing digits
        // fill the glyph cache over the first hundred openings or so.
        CPUSpeedWait = std::chrono::milliseconds(1);
        kit::KitCPUSpeedWait = std::chrono::milliseconds(1);
        // A modal window is shown, used and closed with "Abbrechen".
        presenter.formHandler = [this](gui::TCustomForm& form) {
            presenter.modalForms.clear();  // the presenter's record of each run
            Settle();
            QueryAccessibility(form);
            return gui::mrCancel;
        };
    }
    void TearDown() override {
        CPUSpeedWait = std::chrono::milliseconds(500);
        kit::KitCPUSpeedWait = std::chrono::milliseconds(500);
        ToolFixture::TearDown();
    }

    // A window shown without a modal loop, closed by the user; it releases itself.
    template <class Form>
    static void OpenAndCloseModeless() {
        Form* form = gui::CreateForm<Form>(nullptr);
        form->Show();
        Settle();
        QueryAccessibility(*form);
        QPointer<QWidget> window = form->Widget();
        form->Close();
        QElapsedTimer t;
        t.start();
        while (window && t.elapsed() < 2000) Settle();
        ASSERT_TRUE(window.isNull()) << "the window was not released";
    }

    // Heap growth per cycle after a warm-up: the second smallest of the last kRuns runs'
    // figures, each taken as zero when the heap shrank. A leak grows the heap in every run, while
    // a cache that fills once, or a font Qt drops on a timer and loads again, shows in one or
    // two; a cache freed meanwhile (one that earlier tests filled) lowers its run to zero, not
    // below, and the smallest run is left out so that one such run cannot hide a leak. A cache
    // that fills slowly (a window system's) is given further runs, up to kMaxRuns, until the
    // figure is below `enough`; a leak never gets there. Qt's pixmap cache is kept empty
    // meanwhile: the style caches its pictures there under keys that change with every new
    // widget, up to the cache's limit, and drops stale keys only on a timer. Runs gets each
    // run's figure for the record.
    static double GrowthPerCycle(const std::function<void()>& cycle, int runCycles, int warmUp,
                                 std::string& runs,
                                 double enough = std::numeric_limits<double>::infinity()) {
        const int limit = QPixmapCache::cacheLimit();
        QPixmapCache::clear();
        QPixmapCache::setCacheLimit(0);
        for (int i = 0; i < warmUp; ++i) cycle();
        Settle();
        std::vector<double> growth;
        double figure = 0;
        for (int run = 0; run < kMaxRuns; ++run) {
            const std::size_t before = HeapInUse();
            for (int i = 0; i < runCycles; ++i) cycle();
            Settle();
            const double g = (static_cast<double>(HeapInUse()) - static_cast<double>(before)) / runCycles;
            runs += (runs.empty() ? "" : " ") + std::to_string(static_cast<long long>(std::lround(g)));
            growth.push_back(std::max(0.0, g));
            if (growth.size() < kRuns) continue;
            std::vector<double> last(growth.end() - kRuns, growth.end());
            std::sort(last.begin(), last.end());
            figure = last[1];
            if (figure < enough) break;
        }
        QPixmapCache::setCacheLimit(limit);
        return figure;
    }
};

TEST_F(WindowMemory, OpeningAndClosingEveryToolWindowKeepsTheHeap) {
    const struct {
        const char* name;
        std::function<void()> cycle;
    } windows[] = {
        {"Schwingkreis", [] { ShowSchwingkreis(); }},
        {"Zweidrahtleitung", [] { ShowZweidrahtleitung(); }},
        {"Grenzwerttabelle", [] { ShowGrenzwerttabelle(); }},
        {"Dezimaltrennzeichen", [] { ShowDecimalSeperator(); }},
        {"Frage", [] { AskYesNo("", "Weiter?"); }},
        {"Nutzungsbedingungen",
         [] {
             auto* form = new TFormCopyRight(nullptr);
             form->CaptionText = "Nutzungsbedingungen";
             form->Execute();  // modal, then released
         }},
        {"Koax-Rechner", [] { OpenAndCloseModeless<TFormKoaxCalc>(); }},
        {"SysInfo", [] { OpenAndCloseModeless<TFormSysInfo>(); }},
    };
    std::string bareRuns;
    const double bare = GrowthPerCycle(BareWindowCycle, kRunCycles, kWarmUp, bareRuns);
    std::printf("%-20s heap growth per cycle: %.1f bytes (runs: %s)\n", "a bare window", bare, bareRuns.c_str());
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        std::string runs;
        const double growth = GrowthPerCycle(w.cycle, kRunCycles, kWarmUp, runs, bare + kAllowance);
        std::printf("%-20s heap growth per cycle: %.1f bytes (runs: %s)\n", w.name, growth, runs.c_str());
        RecordProperty(std::string(w.name) + "_bytes_per_cycle", std::to_string(growth));
        // The accessibility interfaces that freed controls once left behind cost over 200 bytes
        // per cycle in every window.
        EXPECT_LT(growth, bare + kAllowance) << "runs: " << runs << "; a bare window: " << bareRuns;
    }
}

// A long session in the platform's own modal loops, which the test above leaves to a script: each
// modal window is shown, painted and closed with the close button of its title bar as a user does
// it, on a window system as offscreen, with Qt's pixmap cache as the program sets it. The style
// keeps its pictures of combo boxes, frames and icons there under names that hold the palette of
// the widget drawn, which is every control's own; they stayed after their window had gone, some
// 70 kB for every "Schwingkreis" and 23 kB for every "Zweidrahtleitung" until the cache's 10 MB
// were full, and their names for good.
TEST_F(WindowMemory, ModalWindowsInTheirOwnLoopKeepTheHeap) {
#ifdef FELDOR_TEST_ASAN
    constexpr int kCycles = 20;
#else
    constexpr int kCycles = 40;
#endif
    constexpr int kWarmUpCycles = 15;
    constexpr double kAllowedKbPerCycle = 3;
    gui::SetPresenter(nullptr);  // the real modal loops and boxes
    testsupport::ModalCloser user;
    const struct {
        const char* name;
        std::function<void()> cycle;
    } windows[] = {
        {"Schwingkreis", [] { ShowSchwingkreis(); }},
        {"Zweidrahtleitung", [] { ShowZweidrahtleitung(); }},
        {"Grenzwerttabelle", [] { ShowGrenzwerttabelle(); }},
        {"Frage", [] { AskYesNo("", "Weiter?"); }},
        {"Fehlermeldung",
         [] {
             gui::MessageDlg("Datei feld.txt, Zeile 9: Hier wird eine Zahl erwartet.", gui::mtError,
                             gui::mbOK);
         }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        QPixmapCache::clear();  // each window starts with the room that the cache has for it
        for (int i = 0; i < kWarmUpCycles; ++i) w.cycle();
        // Two runs: a cache that fills once grows one of them, a leak both.
        double heapKb[2];
        long residentKb[2];
        for (int run = 0; run < 2; ++run) {
            Settle();
            const std::size_t heap = HeapInUse();
            const long resident = testsupport::StatusKb("VmRSS");
            for (int i = 0; i < kCycles; ++i) w.cycle();
            Settle();
            heapKb[run] = (static_cast<double>(HeapInUse()) - static_cast<double>(heap)) / 1024;
            residentKb[run] = testsupport::StatusKb("VmRSS") - resident;
            std::printf("%-20s %d cycles on %s: heap %+.0f kB, resident %+ld kB\n", w.name, kCycles,
                        qPrintable(QGuiApplication::platformName()), heapKb[run], residentKb[run]);
        }
        EXPECT_LT(std::min(heapKb[0], heapKb[1]), kAllowedKbPerCycle * kCycles)
            << "heap " << heapKb[0] << " and " << heapKb[1] << " kB, resident " << residentKb[0] << " and "
            << residentKb[1] << " kB";
    }
    EXPECT_EQ(user.unseen, 0) << "windows never on the screen";
    EXPECT_EQ(user.closed, static_cast<int>(std::size(windows)) * (kWarmUpCycles + 2 * kCycles));
}

}  // namespace

// The road of one import: reset, dialog, readers, log lines, geometry, planes and picture.
#include <gtest/gtest.h>

#include <QCursor>
#include <QEvent>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtMath>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "CursorAtBox.h"
#include "ViewerFixture.h"

using namespace FeldorU;

namespace {

// An EZNEC near-field file of a 3 x 3 grid at the heights given.
void WriteEznec(const std::string& path, bool magnetic, std::initializer_list<double> heights) {
    std::ofstream f(path, std::ios::binary);
    f << "Feldor test\r\n\r\nFrequency = 14.15 MHz\r\nPower = 100 watts\r\n\r\n"
      << (magnetic ? "Magnetic Field (A/m, RMS)" : "Electric Field (V/m, RMS)") << "\r\n\r\n"
      << "X (m)     Y (m)     Z (m)       Ex           Ey           Ez           E total\r\n";
    for (double z : heights)
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                f << i * 0.5 << "  " << j * 0.5 << "  " << z << "  1.0E+00  2.0E+00  2.0E+00  3.0E+00\r\n";
}

gui::FileDialogResult Chosen(std::initializer_list<std::string> files) {
    gui::FileDialogResult r;
    r.accepted = true;
    r.files = files;
    r.filterIndex = 2;
    return r;
}

// Runs OnPaint at each paint of a widget while it lives.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* w, std::function<void()> OnPaint) : widget_(w), onPaint_(std::move(OnPaint)) {
        widget_->installEventFilter(this);
    }
    ~PaintWatch() override { widget_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) onPaint_();
        return false;
    }

private:
    QWidget* widget_;
    std::function<void()> onPaint_;
};

}  // namespace

class ImportTest : public ViewerFixture {};

TEST_F(ImportTest, ElectricAndMagneticFilesGiveBothPlaneListsAndTwoLogLines) {
    StartUp();
    WriteEznec(dir + "/e.txt", false, {1.5, 2.0});
    WriteEznec(dir + "/h.txt", true, {1.5, 2.0});
    presenter->fileAnswers.push_back(Chosen({dir + "/e.txt", dir + "/h.txt"}));
    form->MIEZNECOpen->Click();

    ASSERT_EQ(presenter->fileDialogs.size(), 1u);
    const gui::FileDialogRequest& d = presenter->fileDialogs[0];
    EXPECT_EQ(d.title, "EZNEC Nahfeld-Ausgabedatei laden");
    EXPECT_EQ(d.filter, "Alle Dateien (*.*)|*.*|EZNEC - NF Ausgabedatei (*.txt)|*.txt");
    EXPECT_EQ(d.filterIndex, 2);
    EXPECT_TRUE(d.multiSelect);

    rtl::TStrings* log = FormProgInfo->MeInfo->Lines();
    int logLines = 0;
    for (int i = 0; i < log->Count(); ++i) {
        const std::string line = log->Get(i);
        if (line.find(" Uhr - # FeldPunkte neu: ") == std::string::npos) continue;
        ++logLines;
        EXPECT_NE(line.find(logLines == 1 ? "neu: 18    gesamt: 18 " : "neu: 18    gesamt: 36 "),
                  std::string::npos)
            << line;
    }
    EXPECT_EQ(logLines, 2);
    EXPECT_TRUE(HasEPlanes);
    EXPECT_TRUE(HasHPlanes);
    EXPECT_TRUE(FieldShown);
    EXPECT_EQ(PlaneList, DoubleArray({1.5, 2.0}));
    EXPECT_EQ(form->CBPlanes->Items()->Count(), 2);
    EXPECT_DOUBLE_EQ(PowerShow, 750);
    EXPECT_EQ(EZNECDir, dir);
    EXPECT_EQ(CurrentPlane->Count(), 9);
}

// Cancelling "&Öffnen" or an import dialog changes nothing: the field shown, its planes, map,
// geometry, measuring points, script lines, save target and directories stay.
TEST_F(ImportTest, CancelledDialogKeepsTheFieldShown) {
    StartUp();
    const std::string example = std::string(FELDOR_SOURCE_DIR) + "/samples/Beispiel.fdr";
    presenter->fileAnswers.push_back(Chosen({example}));
    form->MIOeffnen->Click();
    ASSERT_EQ(PointCount(), 20172);
    for (int px : {100, 300}) form->ImagePlay->OnMouseDown(form->ImagePlay, gui::mbLeft, 0, px, 200);
    ASSERT_EQ(FormMessExport->nof(), 2);

    struct State {
        int points, planes, measuringPoints, antenne, scriptLines;
        std::string plane, saveTarget, loadedFile, dirs;
        bool shown;
        gdi::TColor mapPixel, markPixel;
        bool operator==(const State&) const = default;
    };
    auto take = [&] {
        return State{PointCount(),
                     form->CBPlanes->Items()->Count(),
                     FormMessExport->nof(),
                     Antenne->Count(),
                     FormProgInfo->MeInfo->Lines()->Count(),
                     form->CBPlanes->Text(),
                     SaveTarget,
                     LoadedFile,
                     EZNECDir + "|" + Dir4nec2 + "|" + MMANADir + "|" + NECWinProDir + "|" + FeldorDir,
                     FieldShown,
                     form->ImageFeld->Canvas()->Pixels(284, 284),
                     form->ImagePlay->Canvas()->Pixels(100, 200)};
    };
    const State before = take();
    ASSERT_EQ(before.saveTarget, example);
    ASSERT_NE(before.mapPixel, gdi::clWhite);

    for (gui::TMenuItem* item : {form->MIOeffnen, form->MIEZNECOpen, form->MINecWinOpen,
                                 form->MI4nec2open, form->MIMMANAOpen}) {
        SCOPED_TRACE(item->Caption());
        const std::size_t asked = presenter->fileDialogs.size();
        item->Click();  // no answer queued: the presenter cancels
        EXPECT_EQ(presenter->fileDialogs.size(), asked + 1);
        EXPECT_TRUE(take() == before);
        EXPECT_EQ(PointCount(), 20172);
        EXPECT_EQ(FormMessExport->nof(), 2);
    }
    EXPECT_TRUE(presenter->boxes.empty());
}

TEST_F(ImportTest, MissingFileIsLoggedWithNoPoints) {
    StartUp();
    WriteEznec(dir + "/e.txt", false, {1.5});
    presenter->fileAnswers.push_back(Chosen({dir + "/fehlt.txt", dir + "/e.txt"}));
    form->MIEZNECOpen->Click();
    EXPECT_EQ(PointCount(), 9);
    const std::string log = FormProgInfo->MeInfo->Lines()->Text();
    EXPECT_NE(log.find("neu: 0    gesamt: 0 "), std::string::npos) << log;
    EXPECT_NE(log.find("neu: 9    gesamt: 9 "), std::string::npos) << log;
}

TEST_F(ImportTest, NecWinReportsAMissingFileInABox) {
    StartUp();
    presenter->fileAnswers.push_back(Chosen({dir + "/fehlt.nou"}));
    form->MINecWinOpen->Click();
    ASSERT_FALSE(presenter->boxes.empty());
    EXPECT_EQ(presenter->boxes[0].text,
              "Die Datei\r\n\r\n" + dir + "/fehlt.nou\r\n\r\nkonnte nicht gefunden werden!");
    EXPECT_EQ(FormProgInfo->MeInfo->Text().find(" Uhr - "), std::string::npos);
}

TEST_F(ImportTest, GeometryOfTheImportDirectoryIsLoadedAndReloaded) {
    StartUp();
    const std::string geo = std::string(FELDOR_TEST_DATA) + "/geometry/basic";
    WriteEznec(dir + "/e.txt", false, {1.5});
    presenter->fileAnswers.push_back(Chosen({dir + "/e.txt"}));
    form->MIEZNECOpen->Click();
    EXPECT_EQ(Antenne->Count(), 0);  // no geometry beside the import

    EZNECDir = geo;
    form->MINachladen->Click();
    EXPECT_EQ(Antenne->Count(), 4);
    EXPECT_EQ(Antenne->Names[0], "4");
    EXPECT_DOUBLE_EQ(Antenne->y[1], 5);
    EXPECT_GT(Boden->Count(), 0);
    EXPECT_EQ(form->laAntenne->Color(), 0x83E2ABu);
}

TEST_F(ImportTest, ReaderErrorEndsTheCommandWithTheErrorBox) {
    StartUp();
    const std::string bad = std::string(FELDOR_TEST_DATA) + "/eznec/truncated.txt";
    WriteEznec(dir + "/e.txt", false, {1.5});
    presenter->fileAnswers.push_back(Chosen({bad, dir + "/e.txt"}));
    presenter->boxes.clear();
    // As a user's menu choice: the error leaves the handler and reaches the error box, which
    // names the file and the line; the files after it are not read.
    EXPECT_FALSE(gui::InvokeHandler(form, [&] { form->MIEZNECOpen->Click(); }));
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].type, gui::TMsgDlgType::mtError);
    EXPECT_EQ(presenter->boxes[0].text, "Datei " + bad + ", Zeile 11: Hier wird eine Zeile mit "
                                        "Koordinaten und Feldstärken erwartet; die Datei ist "
                                        "unvollständig oder keine EZNEC-Nahfeldausgabe.");
    EXPECT_FALSE(FieldShown);
    EXPECT_EQ(PointCount(), 0);  // nothing of the files is taken

    // The viewer goes on working.
    presenter->fileAnswers.push_back(Chosen({dir + "/e.txt"}));
    form->MIEZNECOpen->Click();
    EXPECT_TRUE(FieldShown);
    EXPECT_EQ(PointCount(), 9);
}

// Files that are read without an error but give no field point are named in one box; the
// command ends there, before a plane is looked for.
TEST_F(ImportTest, FilesWithoutFieldPointsAreNamed) {
    StartUp();
    const std::string data = FELDOR_TEST_DATA;
    const std::string noTitle = data + "/eznec/no_column_title.txt";  // no line begins with "X"
    const std::string unitsOnly = data + "/mmana/one_line.txt";
    std::filesystem::copy_file(noTitle, dir + "/copy.txt");
    struct Case {
        gui::TMenuItem* item;
        std::vector<std::string> files;
        std::string text;
    };
    const Case cases[] = {
        {form->MIEZNECOpen, {noTitle},
         "Datei " + noTitle + ": In der Datei wurden keine Feldpunkte gefunden."},
        {form->MIMMANAOpen, {unitsOnly},
         "Datei " + unitsOnly + ": In der Datei wurden keine Feldpunkte gefunden."},
        {form->MIEZNECOpen, {noTitle, dir + "/copy.txt"},
         "In den Dateien " + noTitle + ", " + dir + "/copy.txt wurden keine Feldpunkte gefunden."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gui::FileDialogResult chosen{true, c.files, 2};
        presenter->fileAnswers.push_back(chosen);
        presenter->boxes.clear();
        EXPECT_FALSE(gui::InvokeHandler(form, [&] { c.item->Click(); }));
        ASSERT_EQ(presenter->boxes.size(), 1u);
        EXPECT_EQ(presenter->boxes[0].type, gui::TMsgDlgType::mtError);
        EXPECT_EQ(presenter->boxes[0].text, c.text);
        EXPECT_FALSE(FieldShown);
        EXPECT_EQ(form->CBPlanes->Text(), "-keine-");
    }
}

TEST_F(ImportTest, GeometryErrorNamesTheFileAndTheLine) {
    StartUp();
    {
        std::ofstream f(dir + "/Antenne.txt", std::ios::binary);
        f << "4;0;0;1\r\n0;0;5,5;x1\r\n";
    }
    EZNECDir = dir;
    presenter->boxes.clear();
    EXPECT_FALSE(gui::InvokeHandler(form, [&] { form->MINachladen->Click(); }));
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].text,
              "Datei " + dir + "/Antenne.txt, Zeile 2: Hier wird ein Punkt „Name;x;y;z“ erwartet "
              "(z. B. „4;0;-2,5;10“), doch „x1“ ist keine Zahl.");
    EXPECT_EQ(Antenne->Count(), 1);
}

// From the chosen files until the new map is drawn the hourglass shows: over the read and over
// the plane lists and impedance planes built after it. A failed import's box has the normal
// cursor.
TEST_F(ImportTest, TheHourglassShowsUntilTheMapIsDrawn) {
    StartUp();
    WriteEznec(dir + "/e.txt", false, {1.5, 2.0});
    WriteEznec(dir + "/h.txt", true, {1.5, 2.0});
    gdi::TPicture* map = form->ImageFeld->Picture();
    const rtl::TNotifyEvent repaint = map->OnChange;
    struct Drawn {
        int cursor;
        bool impedancePlanes;
    };
    std::vector<Drawn> drawn;
    map->OnChange = [&](rtl::TObject* sender) {
        drawn.push_back({Shown(), HasZPlanes});
        if (repaint) repaint(sender);
    };
    // The new map put on the screen (its panel painted after it was drawn) under the hourglass.
    bool shownUnderTheHourglass = false;
    const PaintWatch painted(form->PanelFeld->Widget(), [&] {
        if (!drawn.empty() && drawn.back().impedancePlanes && Shown() == Qt::WaitCursor)
            shownUnderTheHourglass = true;
    });
    presenter->fileAnswers.push_back(Chosen({dir + "/e.txt", dir + "/h.txt"}));
    form->MIEZNECOpen->Click();
    map->OnChange = repaint;
    EXPECT_TRUE(shownUnderTheHourglass);
    ASSERT_TRUE(FieldShown);
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn.back().impedancePlanes);  // the map comes after the impedance planes
    for (const Drawn& d : drawn) EXPECT_EQ(d.cursor, Qt::WaitCursor);
    EXPECT_EQ(Shown(), -1);

    CursorAtBoxPresenter boxes;
    const std::string data = FELDOR_TEST_DATA;
    const struct {
        gui::TMenuItem* item;
        std::string file;
    } failed[] = {
        {form->MINecWinOpen, dir + "/fehlt.nou"},                // not found
        {form->MIEZNECOpen, data + "/eznec/truncated.txt"},      // a reader's error
        {form->MIEZNECOpen, data + "/eznec/no_column_title.txt"},  // no field points
    };
    for (const auto& f : failed) {
        SCOPED_TRACE(f.file);
        boxes.cursorAtBox.clear();
        boxes.fileAnswers.push_back(Chosen({f.file}));
        gui::InvokeHandler(form, [&] { f.item->Click(); });
        ASSERT_EQ(boxes.cursorAtBox.size(), 1u);
        EXPECT_EQ(boxes.cursorAtBox[0], -1);
        EXPECT_EQ(Shown(), -1);
    }
    EXPECT_EQ(PointCount(), 36 + 18);  // the field shown is kept
}

// An electric and a magnetic file whose points lie on one grid at 1,5 m but not at 2 m and 3 m:
// the impedance plane at 1,5 m is formed, and one box, once the hourglass has gone, names the
// files and the heights whose planes could not be formed.
TEST_F(ImportTest, ImpedancePlanesThatCannotBeFormedAreNamedInOneBoxAfterTheHourglass) {
    StartUp();
    WriteEznec(dir + "/e.txt", false, {1.5, 2.0, 3.0});
    WriteEznec(dir + "/h.txt", true, {1.5});
    {
        std::ofstream f(dir + "/h.txt", std::ios::binary | std::ios::app);
        for (double z : {2.0, 3.0})
            for (int i = -1; i <= 0; ++i)
                for (int j = -1; j <= 1; ++j)
                    f << i * 0.5 << "  " << j * 0.5 << "  " << z << "  1.0E-02  2.0E-02  2.0E-02  3.0E-02\r\n";
    }
    CursorAtBoxPresenter boxes;
    boxes.fileAnswers.push_back(Chosen({dir + "/e.txt", dir + "/h.txt"}));
    gui::InvokeHandler(form, [&] { form->MIEZNECOpen->Click(); });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].type, gui::TMsgDlgType::mtWarning);
    EXPECT_EQ(boxes.boxes[0].text,
              "Dateien " + dir + "/e.txt, " + dir + "/h.txt:\r\nIn den Höhen 2,0\u00A0m, 3,0\u00A0m kann "
              "das Impedanzfeld Z = E/H nicht gebildet werden: Die Punkte des elektrischen und des "
              "magnetischen Feldes liegen dort nicht auf einem Raster.");
    EXPECT_EQ(boxes.cursorAtBox, std::vector<int>{-1});
    EXPECT_TRUE(FieldShown);
    EXPECT_TRUE(HasZPlanes);
    const DoubleArray impedance = FieldPlanes(tz, 3);
    ASSERT_EQ(impedance.Length(), 1);
    EXPECT_EQ(impedance[0], 1.5);
    EXPECT_EQ(PointCount(), 27 + 9 + 12 + 9);
}

// "&Öffnen" alike: the hourglass until the field file's map is on the screen; the box of a file
// that cannot be read has the normal cursor, and the field shown stays.
TEST_F(ImportTest, TheHourglassShowsUntilAFieldFilesMapIsDrawn) {
    StartUp();
    WriteEznec(dir + "/e.txt", false, {1.5, 2.0});
    WriteEznec(dir + "/h.txt", true, {1.5, 2.0});
    presenter->fileAnswers.push_back(Chosen({dir + "/e.txt", dir + "/h.txt"}));
    form->MIEZNECOpen->Click();
    const std::string file = dir + "/feld.fdr";
    form->SaveFDRDatei(file);
    {
        std::ofstream cut(dir + "/kurz.fdr", std::ios::binary);
        cut << "\xFF\xFF\xFF\xFF\x01";
    }

    gdi::TPicture* map = form->ImageFeld->Picture();
    const rtl::TNotifyEvent repaint = map->OnChange;
    std::vector<int> cursorAtDraw;
    map->OnChange = [&](rtl::TObject* sender) {
        cursorAtDraw.push_back(Shown());
        if (repaint) repaint(sender);
    };
    bool shownUnderTheHourglass = false;
    const PaintWatch painted(form->PanelFeld->Widget(), [&] {
        if (!cursorAtDraw.empty() && Shown() == Qt::WaitCursor) shownUnderTheHourglass = true;
    });
    // The first turn of the event loop after the dialog (what it covered is painted again)
    // comes under the hourglass already.
    int cursorAtFirstTurn = 0;
    QTimer::singleShot(0, [&] { cursorAtFirstTurn = Shown(); });
    presenter->fileAnswers.push_back(Chosen({file}));
    form->MIOeffnen->Click();
    map->OnChange = repaint;
    EXPECT_EQ(cursorAtFirstTurn, Qt::WaitCursor);
    EXPECT_TRUE(shownUnderTheHourglass);
    ASSERT_FALSE(cursorAtDraw.empty());
    for (int c : cursorAtDraw) EXPECT_EQ(c, Qt::WaitCursor);
    EXPECT_EQ(Shown(), -1);
    EXPECT_EQ(PointCount(), 36 + 18);

    CursorAtBoxPresenter boxes;
    boxes.fileAnswers.push_back(Chosen({dir + "/kurz.fdr"}));
    gui::InvokeHandler(form, [&] { form->MIOeffnen->Click(); });
    ASSERT_EQ(boxes.cursorAtBox.size(), 1u);
    EXPECT_EQ(boxes.cursorAtBox[0], -1);
    EXPECT_EQ(Shown(), -1);
    EXPECT_EQ(PointCount(), 36 + 18);
}

// What a user must read stands at the end of the script window, which shows its end: the
// engine's notes and the heights no plane list shows come after every trace line of the import,
// with debug mode on; the log lines of the files stay first.
TEST_F(ImportTest, NotesAndHeightsNotShownStandLastInTheScriptWindow) {
    StartUp();
    form->MIDebugMode->SetChecked(true);
    const std::string data = FELDOR_TEST_DATA;
    // below.out: nec2c's report of a dipole in free space with E and H at -30 m and 2 m; H at
    // -30 m (stored 70 m) lies below the H window, as E at 70 m would lie above the E window.
    presenter->fileAnswers.push_back(
        Chosen({data + "/4nec2/notes.out", data + "/4nec2/below.out"}));
    form->MI4nec2open->Click();
    ASSERT_TRUE(presenter->boxes.empty()) << presenter->boxes[0].text;
    ASSERT_TRUE(FieldShown);

    const std::string hiddenLine =
        "Ebenen außerhalb des Höhenbereichs ihres Feldtyps, die nicht dargestellt werden können: "
        "Datei below.out: H-Feld in -30,0 m Höhe (Bereich -20 m bis 60 m)";
    rtl::TStrings* lines = FormProgInfo->MeInfo->Lines();
    const int n = lines->Count();
    ASSERT_GE(n, 4);
    EXPECT_NE(lines->Get(0).find(" Uhr - # FeldPunkte neu: "), std::string::npos) << lines->Get(0);
    EXPECT_NE(lines->Get(1).find(" Uhr - # FeldPunkte neu: "), std::string::npos) << lines->Get(1);
    EXPECT_NE(lines->Get(n - 2).find("notes.out"), std::string::npos) << lines->Get(n - 2);
    EXPECT_NE(lines->Get(n - 2).find("STEP SIZE LIMITED"), std::string::npos) << lines->Get(n - 2);
    EXPECT_EQ(lines->Get(n - 1), hiddenLine);
    // Every trace line (heights found, planes loaded, impedance planes) stands above the notes.
    int traces = 0;
    for (int i = 2; i < n - 2; ++i) {
        const std::string line = lines->Get(i);
        EXPECT_EQ(line.find("STEP SIZE"), std::string::npos) << i << ": " << line;
        traces += line.starts_with("what loaded") || line.starts_with("LoadPlane") ||
                  line.starts_with("DebugInfo in TFormFeldor.constructZPlane");
    }
    EXPECT_GE(traces, 3);
    // The H plane at -30 m is read but not offered.
    form->RGFeldTyp->SetItemIndex(1);
    ASSERT_GT(PlaneList.Length(), 0);
    EXPECT_GT(PlaneList[0], -20.0);

    // The field file of this field names its own heights not shown, last after its load.
    form->SaveFDRDatei(dir + "/unten.fdr");
    form->LoadFDRDatei(dir + "/unten.fdr");
    ASSERT_TRUE(presenter->boxes.empty()) << presenter->boxes[0].text;
    EXPECT_EQ(lines->Get(lines->Count() - 1),
              "Ebenen außerhalb des Höhenbereichs ihres Feldtyps, die nicht dargestellt werden "
              "können: Datei unten.fdr: H-Feld in -30,0 m Höhe (Bereich -20 m bis 60 m)");
}

// The notes a user must read are read whole in the script window as it opens (300 pixels
// wide): each is wider than the window's text area and wraps within it, so no line of the
// window runs past its right edge and there is nothing to scroll sideways. The same after a
// field file's load.
TEST_F(ImportTest, NotesFitTheScriptWindowsWidth) {
    StartUp();
    form->MIDebugMode->SetChecked(true);
    ASSERT_TRUE(FormProgInfo->Visible());
    ASSERT_EQ(FormProgInfo->Width(), 300);
    const std::string data = FELDOR_TEST_DATA;
    auto* memo = qobject_cast<QPlainTextEdit*>(FormProgInfo->MeInfo->Widget());
    ASSERT_NE(memo, nullptr);
    rtl::TStrings* lines = FormProgInfo->MeInfo->Lines();
    auto checkLastLines = [&](int notes) {
        const int n = lines->Count();
        ASSERT_GE(n, notes);
        QCoreApplication::processEvents();
        const int room = memo->viewport()->width() - 2 * qCeil(memo->document()->documentMargin());
        ASSERT_GT(room, 200);
        const QFontMetricsF metrics(memo->font());
        for (int i = n - notes; i < n; ++i)
            EXPECT_GT(metrics.horizontalAdvance(QString::fromStdString(lines->Get(i))), room)
                << "a note narrower than the window shows nothing: " << lines->Get(i);
        // Every line of the window, the notes' wrapped lines among them, within the text area.
        QAbstractTextDocumentLayout* layout = memo->document()->documentLayout();
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
            layout->blockBoundingRect(b);  // lays the block out
            const QTextLayout* l = b.layout();
            for (int k = 0; k < l->lineCount(); ++k)
                EXPECT_LE(l->lineAt(k).naturalTextWidth(), room) << b.blockNumber() << ": " << b.text().toStdString();
        }
        EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
        // The window shows its end: the last note down to its last word.
        QTextCursor end(memo->document()->findBlockByNumber(n - 1));
        end.movePosition(QTextCursor::EndOfBlock);
        EXPECT_TRUE(memo->viewport()->rect().contains(memo->cursorRect(end)));
    };

    presenter->fileAnswers.push_back(
        Chosen({data + "/4nec2/notes.out", data + "/4nec2/below.out"}));
    form->MI4nec2open->Click();
    ASSERT_TRUE(presenter->boxes.empty()) << presenter->boxes[0].text;
    {
        SCOPED_TRACE("import");
        checkLastLines(2);  // notes skipped; heights not shown
    }

    form->SaveFDRDatei(dir + "/unten.fdr");
    form->LoadFDRDatei(dir + "/unten.fdr");
    ASSERT_TRUE(presenter->boxes.empty()) << presenter->boxes[0].text;
    {
        SCOPED_TRACE("field file");
        checkLastLines(1);  // heights not shown
    }
}

// Heights outside the windows are named by file and field type, each with its type's window.
TEST_F(ImportTest, HeightsNotShownAreNamedByFileAndFieldType) {
    StartUp();
    WriteEznec(dir + "/e.txt", false, {1.5, 65.0, -60.0});
    // H at -35 m (stored 65 m) lies nearer the E window, but the file holds H planes only.
    WriteEznec(dir + "/h.txt", true, {1.5, -25.0, -21.0, -35.0});
    WriteEznec(dir + "/ok.txt", true, {2.0});
    presenter->fileAnswers.push_back(Chosen({dir + "/e.txt", dir + "/ok.txt", dir + "/h.txt"}));
    form->MIEZNECOpen->Click();
    ASSERT_TRUE(FieldShown);
    rtl::TStrings* lines = FormProgInfo->MeInfo->Lines();
    EXPECT_EQ(lines->Get(lines->Count() - 1),
              "Ebenen außerhalb des Höhenbereichs ihres Feldtyps, die nicht dargestellt werden "
              "können: Datei e.txt: E-Feld in -60,0 m und 65,0 m Höhe (Bereich -49 m bis 60 m); "
              "Datei h.txt: H-Feld in -35,0 m, -25,0 m und -21,0 m Höhe (Bereich -20 m bis 60 m)");

    // Of many heights, eight are named and the rest counted.
    WriteEznec(dir + "/viele.txt", true, {1.5, -21, -22, -23, -24, -25, -26, -27, -28, -29, -30});
    presenter->fileAnswers.push_back(Chosen({dir + "/viele.txt"}));
    form->MIEZNECOpen->Click();
    ASSERT_TRUE(FieldShown);
    EXPECT_EQ(lines->Get(lines->Count() - 1),
              "Ebenen außerhalb des Höhenbereichs ihres Feldtyps, die nicht dargestellt werden "
              "können: Datei viele.txt: H-Feld in -30,0 m, -29,0 m, -28,0 m, -27,0 m, -26,0 m, "
              "-25,0 m, -24,0 m, -23,0 m und 2 weiteren Höhen (Bereich -20 m bis 60 m)");

    // A field with every height in the windows writes no such line.
    presenter->fileAnswers.push_back(Chosen({dir + "/ok.txt"}));
    form->MIEZNECOpen->Click();
    ASSERT_TRUE(FieldShown);
    const std::string log = lines->Text();
    EXPECT_EQ(log.find("außerhalb"), std::string::npos) << log;
}

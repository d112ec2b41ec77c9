// The sortable string grid and the grid export helpers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>
#include <unistd.h>

#include "foundation/BKStringGrid.h"
#include "foundation/StringGridUtilsLib.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Presenter.h"

namespace {

// Each test gets a fresh application, form and grid, so property changes such as BlanksDown or
// CaseSensitive made in one test do not carry into the next.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<gui::TApplication>();
        // The form takes the application as its owner argument, and the grid takes the form;
        // TearDown releases only the application.
        form = new gui::TForm(app.get());
        grid = new TBKStringGrid(form);
        grid->SetParent(form);
    }
    void TearDown() override { app.reset(); }

    // One data row per text, in column 1 (column 0 is the fixed row-number column, column 2
    // carries a tag that must travel with its row; blank for a blank text).
    void Fill(const std::vector<std::string>& texts) {
        grid->SetColCount(3);
        // One extra row holds the fixed header row 0, so text i lands in row i + 1.
        grid->SetRowCount(static_cast<int>(texts.size()) + 1);
        for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
            grid->SetCells(0, i + 1, std::to_string(i + 1));
            grid->SetCells(1, i + 1, texts[i]);
            // The tag lets a test check that whole rows move in a sort: after sorting, column 2
            // must still read "#" plus column 1, or stay blank beside a blank text.
            grid->SetCells(2, i + 1, IsBlankText(texts[i]) ? texts[i] : "#" + texts[i]);
        }
    }
    std::vector<std::string> Column(int col) const {
        std::vector<std::string> v;
        // Starting at FixedRows leaves the header row out, so with Fill's layout the result holds
        // only the data rows.
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) v.push_back(grid->Cells(col, r));
        return v;
    }

    gui::ScriptedPresenter presenter;
    std::unique_ptr<gui::TApplication> app;
    gui::TForm* form = nullptr;
    TBKStringGrid* grid = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(GridTest, Defaults) {
    EXPECT_FALSE(grid->CaseSensitive);
    EXPECT_FALSE(grid->SortByFixedCol);
    EXPECT_TRUE(grid->BlanksDown);
    EXPECT_TRUE(grid->Encryption);
    EXPECT_EQ(grid->Filename, "TBKStringGrid.txt");
    EXPECT_EQ(grid->EncryptionComponent().Key(), "kLpvuhes");
    // An empty key is not taken; the key set before stays in place.
    grid->SetEncryptionKey("");
    EXPECT_EQ(grid->EncryptionComponent().Key(), "kLpvuhes");
    grid->SetEncryptionKey("geheim");
    EXPECT_EQ(grid->EncryptionComponent().Key(), "geheim");
}

TEST_F(GridTest, SortsAscendingAndDescendingWithBlanksDown) {
    int asc = 0, desc = 0;
    // The handler receives the grid itself as sender.
    grid->OnSortedAsc = [&](rtl::TObject* s) { EXPECT_EQ(s, grid); ++asc; };
    grid->OnSortedDesc = [&](rtl::TObject*) { ++desc; };

    Fill({"b", "", "a", " "});
    // Direction 1 sorts ascending and fires OnSortedAsc, direction 0 sorts descending and fires
    // OnSortedDesc, as the counters below show.
    grid->SortByColumn(1, 1);
    // Plain ascending order would be "", " ", "a", "b"; BlanksDown moves the two blank rows below
    // the others without changing their order between them.
    EXPECT_EQ(Column(1), (Texts{"a", "b", "", " "}) ) << "blank rows keep the sorted order";
    EXPECT_EQ(Column(2), (Texts{"#a", "#b", "", " "}));
    EXPECT_EQ(Column(0), (Texts{"1", "2", "3", "4"})) << "the fixed column stays";
    EXPECT_EQ(asc, 1);
    EXPECT_EQ(desc, 0);

    Fill({"b", "", "a", " "});
    grid->SortByColumn(1, 0);
    // Descending order is b, a, " ", "", so the blank rows already end up last.
    EXPECT_EQ(Column(1), (Texts{"b", "a", " ", ""}));
    EXPECT_EQ(desc, 1);

    // Without BlanksDown the blank rows stay where the sort puts them (first).
    grid->BlanksDown = false;
    Fill({"b", "", "a", " "});
    grid->SortByColumn(1, 1);
    EXPECT_EQ(Column(1), (Texts{"", " ", "a", "b"}));
}

TEST_F(GridTest, CompareTextOrCharacterCodes) {
    Fill({"a10", "a9", "A1"});
    grid->SortByColumn(1, 1);
    // Case is ignored by default, and digits compare as characters: "a1" comes before "a10"
    // because it is a prefix, and "a10" comes before "a9" because '1' < '9'.
    EXPECT_EQ(Column(1), (Texts{"A1", "a10", "a9"})) << "numbers compare as text";

    Fill({"c", "B", "a"});
    grid->SortByColumn(1, 1);
    EXPECT_EQ(Column(1), (Texts{"a", "B", "c"}));
    grid->CaseSensitive = true;
    Fill({"c", "B", "a"});
    grid->SortByColumn(1, 1);
    // With CaseSensitive the character codes decide: 'B' (0x42) sorts before 'a' (0x61) and 'c'.
    EXPECT_EQ(Column(1), (Texts{"B", "a", "c"}));
}

TEST_F(GridTest, LongerColumnsSortCompletely) {
    std::vector<std::string> texts;
    // 7919 shares no factor with 1000, so the 200 values are distinct. Adding 1000 makes every
    // value four digits long, so text order equals numeric order and std::sort gives the expected
    // column.
    for (int i = 0; i < 200; ++i) texts.push_back(std::to_string((i * 7919) % 1000 + 1000));
    Fill(texts);
    grid->SortByColumn(1, 1);
    std::vector<std::string> sorted = texts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Column(1), sorted);
    // Every row's tag still matches its text, so the sort moved columns 1 and 2 together across
    // all 200 rows.
    for (int r = 1; r < grid->RowCount(); ++r)
        EXPECT_EQ(grid->Cells(2, r), "#" + grid->Cells(1, r));
}

TEST_F(GridTest, FixedColumnOnlyWithSortByFixedCol) {
    Fill({"b", "a"});
    grid->SetCells(0, 1, "z");
    grid->SetCells(0, 2, "y");
    try {
        // Column 0 is fixed and SortByFixedCol is false, so this call must throw.
        grid->SortByColumn(0, 1);
        FAIL() << "EWrongCol expected";
    } catch (const EWrongCol& e) {
        EXPECT_EQ(e.Message,
                  "You cannot sort by one of the fixed columns when the SortByFixedCol property "
                  "is set to false.");
    }
    // The refused sort left both columns as they were.
    EXPECT_EQ(Column(0), (Texts{"z", "y"}));
    EXPECT_EQ(Column(1), (Texts{"b", "a"}));

    grid->SortByFixedCol = true;
    grid->SortByColumn(0, 1);
    EXPECT_EQ(Column(0), (Texts{"y", "z"}));
    EXPECT_EQ(Column(1), (Texts{"a", "b"})) << "the rows move with the fixed column";
}

TEST_F(GridTest, UserEditIsReportedOnceWhenItChangedTheText) {
    std::vector<std::tuple<int, int, std::string>> changes;
    grid->OnUserChangedCell = [&](rtl::TObject*, int c, int r, const std::string& v) {
        changes.emplace_back(c, r, v);
    };
    Fill({"alt", "zwei"});
    // Editing has to be switched on in Options; the form is then shown and cell (1, 1) made
    // current before any edit.
    grid->SetOptions(grid->Options() | gui::goEditing);
    form->Show();
    grid->SetCol(1);
    grid->SetRow(1);

    // Opens the editor on the current cell, types newText if one is given, and ends the edit with
    // Enter as a user would.
    auto edit = [&](const std::string* newText) {
        grid->SetEditorMode(true);
        ASSERT_TRUE(grid->EditorMode());
        // The newest line edit: a closed editor may still wait for its deferred deletion.
        const auto editors = grid->Widget()->findChildren<QLineEdit*>();
        ASSERT_FALSE(editors.isEmpty());
        QLineEdit* editor = editors.last();
        if (newText) editor->setText(QString::fromStdString(*newText));
        // The user ends the edit with Enter.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        app->ProcessMessages();  // the editor closes through a queued call
        EXPECT_FALSE(grid->EditorMode());
    };
    const std::string neu = "neu";
    edit(&neu);
    EXPECT_EQ(grid->Cells(1, 1), "neu");
    ASSERT_EQ(changes.size(), 1u);
    // The handler receives column, row and the new text.
    EXPECT_EQ(changes[0], std::make_tuple(1, 1, std::string("neu")));

    edit(nullptr);  // opened and closed without a change
    // Closing the editor without changing the text fires no further OnUserChangedCell.
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(GridTest, SaveToFilePadsCellsAndSkipsLastRows) {
    grid->SetColCount(2);
    grid->SetRowCount(4);
    StringGridClear(*grid);
    // The header text is split at semicolons into row 0; the third part has no column and is
    // dropped.
    StringGridSetHeader(*grid, "Band;PS;ignored");
    grid->SetCells(0, 1, "80m");
    grid->SetCells(1, 1, "28,0");
    grid->SetCells(0, 2, "Länge");
    grid->SetCells(1, 2, "zehnstellig");
    grid->SetCells(0, 3, "Summe");
    grid->SetCells(1, 3, "x");

    // The process id in the name keeps test processes running at the same time from sharing the
    // file.
    const std::string file = std::filesystem::temp_directory_path() / ("feldor_grid_test_" + std::to_string(getpid()) + ".txt");
    // The last argument 1 leaves out the final row, so "Summe" is not written. Each cell is
    // right-aligned in a field of nine characters and followed by " ;", and rows end in CR LF.
    // "zehnstellig" is eleven characters and is written whole. "Länge" gets four spaces, so the
    // width counts characters rather than bytes.
    StringGridSaveToFile(*grid, file, 1);
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(),
              "     Band ;       PS ;\r\n"
              "      80m ;     28,0 ;\r\n"
              "    Länge ;zehnstellig ;\r\n");
    std::filesystem::remove(file);

    // A file that cannot be created raises EStreamError.
    EXPECT_THROW(StringGridSaveToFile(*grid, "/nonexistent-dir/grid.txt", 0), rtl::EStreamError);
}

TEST_F(GridTest, ClearEmptiesFixedCellsToo) {
    Fill({"a"});
    grid->SetCells(0, 0, "Nr");
    // The loop below checks every cell, including fixed row 0 and fixed column 0.
    StringGridClear(*grid);
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) EXPECT_EQ(grid->Cells(c, r), "");
}

TEST_F(GridTest, ClipboardTextIsTabSeparated) {
    grid->SetColCount(3);
    grid->SetRowCount(2);
    StringGridSetHeader(*grid, "A;B;C");
    grid->SetCells(0, 1, "1");
    grid->SetCells(2, 1, "3");
    // Cells are joined with tabs and each row ends with CR LF; the empty middle cell of row 1
    // leaves two tabs side by side.
    StringGridCopyToClipboard(*grid);
    EXPECT_EQ(gui::Clipboard()->AsText(), "A\tB\tC\r\n1\t\t3\r\n");

    grid->SetColCount(1);
    // Only the columns the grid still has are copied.
    StringGridCopyToClipboard(*grid);
    EXPECT_EQ(gui::Clipboard()->AsText(), "A\r\n1\r\n");
}

TEST(BlankText, ControlCharactersAndDeleteAreBlank) {
    EXPECT_TRUE(IsBlankText(""));
    // Tab and DEL (0x7F) count as blank, just like spaces.
    EXPECT_TRUE(IsBlankText(" \t\x7F"));
    EXPECT_FALSE(IsBlankText(" a "));
    // Bytes above 0x7F are not blank.
    EXPECT_FALSE(IsBlankText("\xC3\xA4"));
}

}  // namespace

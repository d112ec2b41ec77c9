// TStringGrid: cells, fixed header row, current cell and SelectCell, the keys it keeps.
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QKeySequence>
#include <QTableView>

#include <string>

#include "platform/gui/Clipbrd.h"
#include "platform/gui/Grids.h"
#include "platform/gui/Menus.h"
#include "tests/gui/GuiFixture.h"

using namespace gui;

class guiGrid : public GuiFixture {
protected:
    TForm* form = nullptr;
    TStringGrid* grid = nullptr;
    void SetUp() override {
        app.CreateForm(form);
        grid = new TStringGrid(form);
        grid->SetParent(form);
        form->Show();
    }
    QTableView* View() const { return static_cast<QTableView*>(grid->Widget()); }
};

TEST_F(guiGrid, CellsCoverFixedAndBodyCells) {
    grid->SetColCount(8);
    grid->SetFixedCols(0);
    grid->SetRowCount(3);
    EXPECT_EQ(grid->FixedRows(), 1);
    grid->SetCells(0, 0, "MP");
    grid->SetCells(1, 0, "x [m]");
    grid->SetCells(0, 2, "MP    2");
    EXPECT_EQ(grid->Cells(1, 0), "x [m]");
    EXPECT_EQ(grid->Cells(0, 2), "MP    2");
    EXPECT_EQ(grid->Cells(9, 9), "");
    grid->SetCells(9, 9, "weg");  // outside: ignored
    EXPECT_EQ(grid->Cells(9, 9), "");

    QAbstractItemModel* m = View()->model();
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->columnCount(), 8);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("x [m]"));
    EXPECT_EQ(m->data(m->index(1, 0)).toString(), QStringLiteral("MP    2"));

    // Growing keeps the cells, shrinking drops the rows beyond.
    grid->SetRowCount(5);
    EXPECT_EQ(grid->Cells(0, 2), "MP    2");
    grid->SetRowCount(2);
    EXPECT_EQ(grid->Cells(0, 2), "");
    grid->SetRowCount(3);
    EXPECT_EQ(grid->Cells(0, 2), "");
    EXPECT_THROW(grid->SetFixedRows(3), rtl::EInvalidOperation);

    // A second fixed row (a unit row) is shown in the header under the first.
    grid->SetFixedRows(2);
    grid->SetCells(1, 1, "m");
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("x [m]\nm"));
}

TEST_F(guiGrid, ColumnWidthsAndRowHeights) {
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(50);
    grid->SetDefaultRowHeight(16);
    EXPECT_EQ(grid->ColWidths(3), 50);
    grid->SetColWidths(3, 80);
    EXPECT_EQ(grid->ColWidths(3), 80);
    EXPECT_EQ(View()->horizontalHeader()->sectionSize(3), 80);
    EXPECT_EQ(View()->verticalHeader()->sectionSize(0), 16);
    grid->SetRowCount(10);
    EXPECT_EQ(grid->RowHeights(9), 16);
    EXPECT_EQ(View()->verticalHeader()->sectionSize(8), 16);
}

TEST_F(guiGrid, CurrentCellMovesOnlyWhenSelectCellAgrees) {
    grid->SetRowCount(4);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    bool allow = true;
    int asked = 0;
    grid->OnSelectCell = [&](rtl::TObject*, int, int, bool& can) {
        ++asked;
        can = allow;
    };
    grid->SetRow(3);
    EXPECT_EQ(grid->Row(), 3);
    allow = false;
    grid->SetRow(2);
    EXPECT_EQ(grid->Row(), 3);
    // The user's move is refused the same way and the view goes back.
    QAbstractItemModel* m = View()->model();
    View()->setCurrentIndex(m->index(0, 0));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(View()->currentIndex().row(), 2);
    allow = true;
    View()->setCurrentIndex(m->index(0, 2));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(asked, 4);
    EXPECT_THROW(grid->SetRow(4), rtl::EInvalidOperation);
    // Shrinking the grid pulls the current row in.
    grid->SetRow(3);
    grid->SetRowCount(2);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(guiGrid, EditorWritesThroughSetEditText) {
    struct ReportingGrid : TStringGrid {
        using TStringGrid::TStringGrid;
        std::vector<std::string> reports;
        void SetEditText(int c, int r, const std::string& v) override {
            reports.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + v + (EditorMode() ? " open" : " closed"));
            TStringGrid::SetEditText(c, r, v);
        }
    };
    auto* g = new ReportingGrid(form);
    g->SetParent(form);
    g->SetOptions(g->Options() | goEditing);
    auto* view = static_cast<QTableView*>(g->Widget());
    QAbstractItemModel* m = view->model();
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    m->setData(m->index(1, 2), QStringLiteral("42"), Qt::EditRole);
    EXPECT_EQ(g->Cells(3, 2), "42");
    ASSERT_EQ(g->reports.size(), 1u);
    EXPECT_EQ(g->reports[0], "3,2=42 closed");
}

// A grid in a second form keeps the text keys as a read-only field does: Ctrl+X and Shift+Del
// copy the current cell as Ctrl+C does and never run the main form's "end the program"; undo,
// redo and paste run nothing. A menu key that is no text key still reaches the main form's menu.
TEST_F(guiGrid, TextKeysStayWithTheGridAndCutCopies) {
    std::string ran;
    auto* menu = new TMainMenu(form);
    auto* datei = new TMenuItem(form);
    datei->SetCaption("&Datei");
    menu->Items()->Add(datei);
    for (const char* key : {"Ctrl+X", "Ctrl+Z", "Ctrl+V", "Ctrl+Y", "Ctrl+C", "Ctrl+L"}) {
        auto* mi = new TMenuItem(form);
        mi->SetCaption(std::string("Befehl ") + key);
        mi->SetShortCut(TextToShortCut(key));
        mi->OnClick = [&ran, key](rtl::TObject*) { ran = key; };
        datei->Add(mi);
    }
    TForm* tool = nullptr;
    app.CreateForm(tool);
    ASSERT_EQ(app.MainForm(), form);
    tool->SetPopupParent(form);
    auto* g = new TStringGrid(tool);
    g->SetParent(tool);
    g->SetBounds(8, 8, 300, 120);
    g->SetColCount(3);
    g->SetRowCount(4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g->SetCells(c, r, "Zelle " + std::to_string(c) + "/" + std::to_string(r));
    tool->Show();
    tool->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tool->Widget()));
    g->SetFocus();
    ASSERT_TRUE(ProcessUntil([&] { return g->Focused(); }));
    g->SetCol(2);
    g->SetRow(3);

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* clipboard;  // the clipboard after the key
    } cases[] = {
        {Qt::Key_X, Qt::ControlModifier, "Zelle 2/3"},
        {Qt::Key_Delete, Qt::ShiftModifier, "Zelle 2/3"},
        {Qt::Key_C, Qt::ControlModifier, "Zelle 2/3"},
        {Qt::Key_Insert, Qt::ControlModifier, "Zelle 2/3"},
        {Qt::Key_Z, Qt::ControlModifier, "vorher"},
        {Qt::Key_V, Qt::ControlModifier, "vorher"},
        {Qt::Key_Y, Qt::ControlModifier, "vorher"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.mods, c.key)).toString().toStdString());
        Clipboard()->SetAsText("vorher");
        ran.clear();
        QTest::keyClick(QApplication::focusWidget(), c.key, c.mods);
        EXPECT_EQ(ran, "");
        EXPECT_EQ(Clipboard()->AsText(), c.clipboard);
        EXPECT_EQ(g->Cells(2, 3), "Zelle 2/3");
        EXPECT_TRUE(tool->Visible());
    }
    // The arrow keys still move the current cell, and the main menu's Ctrl+L runs from here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(g->Row(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->AsText(), "Zelle 2/2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(ran, "Ctrl+L");
}

// Where the field file's open and save dialogs start: in the folder of the last field file
// actually read or written, not in that of a file that could not be read or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/IniFiles.h"
#include "ViewerFixture.h"

using namespace FeldorU;

namespace {

// The two commands whose dialogs are looked at, as the menu runs them.
using Command = void (*)(TFormFeldor*);
const Command kOpen = [](TFormFeldor* f) { f->MIOeffnenClick(nullptr); };
const Command kSaveAs = [](TFormFeldor* f) { f->MISaveAsClick(nullptr); };

class DialogFolders : public FieldFileFixture {
protected:
    std::string Folder(const std::string& name) const {
        std::filesystem::create_directories(dir + "/" + name);
        return dir + "/" + name + "/";
    }
    // Runs a command as the menu does: an error is shown in the error box.
    void Run(Command command, const std::string& answer) {
        presenter->fileAnswers.push_back({true, {answer}, 2});
        gui::InvokeHandler(form, [this, command] { command(form); });
    }
    // The folder the given dialog starts in (the dialog is cancelled).
    std::string StartFolder(Command command) {
        presenter->fileAnswers.push_back({false, {}, 2});
        const std::size_t before = presenter->fileDialogs.size();
        command(form);
        EXPECT_EQ(presenter->fileDialogs.size(), before + 1);
        return presenter->fileDialogs.empty() ? std::string()
                                              : presenter->fileDialogs.back().initialDir;
    }
};

TEST_F(DialogFolders, DialogsStartWhereTheLastFieldFileWasReadOrWritten) {
    // A field file in A, a file that is no field file in B.
    const std::string a = Folder("A"), b = Folder("B"), c = Folder("C");
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) AppendFieldPoint(i, j, 2, 1 + i + j, 1, 1, 1);
    form->SaveFDRDatei(a + "feld.fdr");
    std::ofstream(b + "kaputt.fdr") << "kein Feld";
    FeldorDir = dir + "/";

    struct Step {
        const char* name;
        Command command;
        std::string answer;
        bool errorShown;
        std::string startFolder;  // of the next "&Öffnen" and "Speichern &unter .."
    };
    const Step steps[] = {
        {"opened from A", kOpen, a + "feld.fdr", false, a},
        {"a file of B that cannot be read", kOpen, b + "kaputt.fdr", true,
         a},
        {"saved as into C", kSaveAs, c + "kopie.fdr", false, c},
        {"saved as into a folder that does not exist", kSaveAs,
         dir + "/fehlt/kopie.fdr", true, c},
        {"a file of B again", kOpen, b + "kaputt.fdr", true, c},
        {"opened from C", kOpen, c + "kopie.fdr", false, c},
        {"opened from A again", kOpen, a + "feld.fdr", false, a},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        presenter->boxes.clear();
        Run(s.command, s.answer);
        EXPECT_EQ(presenter->boxes.size(), s.errorShown ? 1u : 0u);
        EXPECT_EQ(StartFolder(kOpen), s.startFolder);
        EXPECT_EQ(StartFolder(kSaveAs), s.startFolder);
    }
    EXPECT_TRUE(std::filesystem::exists(c + "kopie.fdr"));

    // The folder is what the next start begins with.
    form->Close();
    EXPECT_EQ(rtl::TIniFile(IniPath()).ReadString("Verzeichnisse", "FeldorDir", ""), a);
}

}  // namespace

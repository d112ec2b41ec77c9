#include "tools/FormLib.h"

#include <memory>

#include "platform/gui/Controls.h"
#include "platform/gui/Dialogs.h"
#include "tools/BooleanDialog.h"
#include "tools/DecimalSeperator.h"
#include "tools/KoaxCalc.h"
#include "tools/SysInfo.h"
#include "tools/Grenzwerttabelle.h"
#include "tools/Schwingkreis.h"
#include "tools/Zweidrahtleitung.h"

namespace {

// A modal tool window: the hourglass goes up at the command (after the closed menu has been
// painted away), stays over the building of the window (some measure the processor's clock as
// they open) and goes once the window is on the screen.
template <class Form>
void RunModalTool()
{
    std::unique_ptr<Form> form;
    {
        gui::TWaitCursor wait;
        gui::RepaintUncovered();
        form.reset(gui::CreateForm<Form>(nullptr));
        gui::WaitUntilPainted(form->Widget());
    }
    form->ShowModal();
}

// A non-modal tool window, placed by Cascade, under the hourglass until it is on the screen.
template <class Form>
void ShowTool(gui::TFormCascade& Cascade)
{
    gui::TWaitCursor wait;
    gui::RepaintUncovered();
    auto* form = gui::CreateForm<Form>(nullptr);
    Cascade.Place(form);
    form->Show();
    form->PaintNow();
}

}  // namespace

bool ExecuteTextSaveDialog(std::string& FileName)
{
    gui::TSaveDialog Dialog(nullptr);
    Dialog.DefaultExt = "txt";
    Dialog.Filter = "Alle Dateien (*.*)|*.*|TextDateien (*.txt)|*.txt";
    Dialog.FilterIndex = 2;
    Dialog.FileName = FileName;
    const bool Confirmed = Dialog.Execute();
    FileName = Dialog.FileName;
    return Confirmed;
}

void ShowGrenzwerttabelle()
{
    RunModalTool<TFormGrenzwerttabelle>();
}

bool AskYesNo(const std::string& Caption, const std::string& Question)
{
    std::unique_ptr<TFormBooleanDialog> Dialog(gui::CreateForm<TFormBooleanDialog>(nullptr));
    Dialog->SetCaption(Caption.empty() ? "Frage" : Caption);
    Dialog->LaFrage->SetCaption(Question);
    return Dialog->ShowModal() == gui::mrYes;
}

void ShowSchwingkreis()
{
    RunModalTool<TFormSchwingkreis>();
}

void ShowZweidrahtleitung()
{
    RunModalTool<TFormZweidrahtleitung>();
}

void ShowDecimalSeperator()
{
    RunModalTool<TFormDecimalSeperator>();
}

void ShowSysInfo()
{
    static gui::TFormCascade cascade;
    ShowTool<TFormSysInfo>(cascade);
}

void ShowKoaxCalc()
{
    static gui::TFormCascade cascade;
    ShowTool<TFormKoaxCalc>(cascade);
}

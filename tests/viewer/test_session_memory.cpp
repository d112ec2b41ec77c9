// A long session of failed imports: an EZNEC file cut short, chosen again and again through the
// menu, each time with the progress window and the error box that names the file, the box closed
// with the close button of its title bar as a user does it. The heap stays where it was after a
// warm-up; the pictures that Qt's style kept of every progress window and box, and their names,
// once grew it by some 18 kB per import.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/support/ModalCloser.h"
#include "tests/support/ProcessMemory.h"
#include "viewer/NearFieldReaders.h"
#include "ViewerFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define FELDOR_SESSION_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FELDOR_SESSION_ASAN 1
#endif
#endif

namespace {

// Scripted file dialogs, the real boxes; neither is recorded beyond the last box's text, so
// that the script adds nothing to the heap.
class RealBoxes : public gui::ScriptedPresenter {
public:
    int shown = 0;
    std::string lastText;

    gui::FileDialogResult ShowFileDialog(const gui::FileDialogRequest&) override {
        gui::FileDialogResult r;
        if (!fileAnswers.empty()) {
            r = fileAnswers.front();
            fileAnswers.pop_front();
        }
        return r;
    }

    int ShowMessageBox(const gui::MessageBoxRequest& request) override {
        ++shown;
        lastText = request.text;
        gui::SetPresenter(nullptr);
        const int answer = gui::CurrentPresenter().ShowMessageBox(request);
        gui::SetPresenter(this);
        return answer;
    }
};

class SessionMemory : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        viewer->presenter.reset();  // gives the presenter's place back before the next takes it
        auto boxes = std::make_unique<RealBoxes>();
        realBoxes = boxes.get();
        viewer->presenter = std::move(boxes);
        presenter = viewer->presenter.get();
    }
    void TearDown() override {
        nearfield::FrameWait = std::chrono::milliseconds(200);
        ViewerFixture::TearDown();
    }
    RealBoxes* realBoxes = nullptr;
};

TEST_F(SessionMemory, FailedImportsKeepTheHeap) {
#ifdef FELDOR_SESSION_ASAN
    constexpr int kImports = 12;
#else
    constexpr int kImports = 40;
#endif
    constexpr int kWarmUp = 10;
    constexpr double kAllowedKbPerImport = 4;
    StartUp();
    form->MIDebugMode->Click();  // off: no trace lines piling up in the script window
    ASSERT_FALSE(FeldorU::DebugMode);
    nearfield::FrameWait = std::chrono::milliseconds(0);
    testsupport::ModalCloser user;
    const std::string file = std::string(FELDOR_TEST_DATA) + "/eznec/truncated.txt";
    auto import = [&] {
        gui::FileDialogResult chosen;
        chosen.accepted = true;
        chosen.files = {file};
        chosen.filterIndex = 2;
        presenter->fileAnswers.push_back(chosen);
        gui::InvokeHandler(form, [&] { form->MIEZNECOpen->Click(); });  // the error box as from the menu
    };
    for (int i = 0; i < kWarmUp; ++i) import();
    ASSERT_EQ(realBoxes->shown, kWarmUp);
    ASSERT_NE(realBoxes->lastText.find("truncated.txt"), std::string::npos) << realBoxes->lastText;
    // Two runs: a cache that fills once grows one of them, a leak both.
    double heapKb[2];
    long residentKb[2];
    for (int run = 0; run < 2; ++run) {
        const std::size_t heap = testsupport::HeapInUse();
        const long resident = testsupport::StatusKb("VmRSS");
        for (int i = 0; i < kImports; ++i) import();
        heapKb[run] = (static_cast<double>(testsupport::HeapInUse()) - static_cast<double>(heap)) / 1024;
        residentKb[run] = testsupport::StatusKb("VmRSS") - resident;
        std::printf("%d failed imports on %s: heap %+.0f kB, resident %+ld kB\n", kImports,
                    qPrintable(QGuiApplication::platformName()), heapKb[run], residentKb[run]);
    }
    EXPECT_EQ(realBoxes->shown, kWarmUp + 2 * kImports);
    EXPECT_EQ(FeldorU::PointCount(), 0);  // nothing of the cut file was taken
    EXPECT_EQ(user.closed, kWarmUp + 2 * kImports);
    EXPECT_EQ(user.unseen, 0) << "boxes never on the screen";
    EXPECT_LT(std::min(heapKb[0], heapKb[1]), kAllowedKbPerImport * kImports)
        << "heap " << heapKb[0] << " and " << heapKb[1] << " kB, resident " << residentKb[0] << " and "
        << residentKb[1] << " kB";
}

}  // namespace

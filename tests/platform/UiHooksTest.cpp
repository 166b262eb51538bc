/*
 * Checks how message boxes are answered with nobody there to click, and which object receives the
 * UI calls. The flags alone decide the answer. Calls go to the installed hooks, or to the shared
 * HeadlessUi recorder while null is installed. Both the installed hooks and that recorder outlast
 * a single test, so the tests clear the record and put null back when they are done.
 */
#include "platform/ui/UiHooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/ui/MessageBoxFake.h"

namespace {

using namespace plat;

TEST(UiHooksTest, TheDefaultButtonAnswers)
{
    struct Case {
        uint32_t flags;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK},  // a box with fewer buttons falls back on the first
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING, IDNO},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {0x9, IDOK},                    // an unknown button set is an OK box
        {MB_YESNO | 0x300, IDYES},      // an unknown default is the first button
    };
    for (const Case& c : cases) {
        // Names the flags of the failing row, as the rows share one expectation.
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(DefaultAnswer(c.flags), c.answer);
    }
}

TEST(UiHooksTest, HeadlessBoxesAreRecordedAndNeverBlock)
{
    // Installing returns the hooks that were there before, so null here also proves that no
    // earlier test left its own in place.
    ASSERT_EQ(InstallUiHooks(nullptr), nullptr);
    HeadlessUi().Clear();
    // Only the address matters: it stands in for a window handle and is compared with the recorded
    // owner.
    int owner = 0;
    // A blocked box would never return; the answer must come at once.
    auto answer = std::async(std::launch::async, [&owner] {
        return MessageBox(&owner, u"Delete the track?", u"Tracks", MB_YESNO | MB_DEFBUTTON2);
    });
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(answer.get(), IDNO);
    EXPECT_EQ(MessageBox(nullptr, nullptr, nullptr, MB_OK), IDOK);

    const std::vector<RecordedBox> boxes = HeadlessUi().Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, &owner);
    EXPECT_EQ(boxes[0].text, u"Delete the track?");
    EXPECT_EQ(boxes[0].caption, u"Tracks");
    EXPECT_EQ(boxes[0].flags, MB_YESNO | MB_DEFBUTTON2);
    EXPECT_EQ(boxes[0].answer, IDNO);
    // The second box was given a null text, which is recorded as an empty string.
    EXPECT_EQ(boxes[1].text, u"");
    HeadlessUi().Clear();
}

TEST(UiHooksTest, TheRecordKeepsTheLatestBoxes)
{
    RecordingUi fake;
    // Boxes are lettered A, B, C, D and so on, starting again after Z. With three more than the
    // limit, A, B and C have to go, which leaves D at the front.
    for (size_t i = 0; i < RecordingUi::kMaxBoxes + 3; ++i)
        fake.MessageBox(nullptr, std::u16string(1, char16_t(u'A' + i % 26)).c_str(), u"", MB_OK);
    const std::vector<RecordedBox> boxes = fake.Boxes();
    ASSERT_EQ(boxes.size(), RecordingUi::kMaxBoxes);
    EXPECT_EQ(boxes.front().text, u"D");  // the three oldest were dropped
}

TEST(UiHooksTest, InstalledHooksReceiveTheCallsUntilRemoved)
{
    RecordingUi installedFake;
    HeadlessUi().Clear();
    ASSERT_EQ(InstallUiHooks(&installedFake), nullptr);
    EXPECT_EQ(MessageBox(nullptr, u"t", u"c", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    SetWaitCursor(true);
    // Removing the hooks hands back the fake, which shows it stayed installed throughout. This
    // must happen before the fake goes out of scope.
    EXPECT_EQ(InstallUiHooks(nullptr), &installedFake);

    EXPECT_EQ(installedFake.Boxes().size(), 1u);
    EXPECT_TRUE(installedFake.WaitCursorShown());
    EXPECT_EQ(installedFake.WaitCursorCalls(), 1);
    EXPECT_TRUE(HeadlessUi().Boxes().empty());
    EXPECT_EQ(HeadlessUi().WaitCursorCalls(), 0);

    SetWaitCursor(true);  // headless again
    SetWaitCursor(false);
    EXPECT_FALSE(HeadlessUi().WaitCursorShown());
    // Showing and hiding are counted alike, so the two calls give 2, while the shown state follows
    // the latest call.
    EXPECT_EQ(HeadlessUi().WaitCursorCalls(), 2);
    EXPECT_EQ(installedFake.WaitCursorCalls(), 1);
    HeadlessUi().Clear();
}

TEST(UiHooksTest, TheFakeIsTheHooksWhileItLives)
{
    RecordingUi outer;
    ASSERT_EQ(InstallUiHooks(&outer), nullptr);
    {
        // The inner scope ends the fake's life before the checks below. While it lives it takes
        // the calls in place of outer, which therefore records nothing.
        MessageBoxFake fake;
        EXPECT_EQ(MessageBox(nullptr, u"t", u"c", MB_YESNO), IDYES);
        EXPECT_EQ(fake.Boxes().size(), 1u);
    }
    EXPECT_TRUE(outer.Boxes().empty());
    EXPECT_EQ(InstallUiHooks(nullptr), &outer);  // put back when the fake died
}

}  // namespace

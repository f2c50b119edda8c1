// What a name given to the save dialog saves as, and the name offered.
#include <gtest/gtest.h>

#include "imaging/SaveFormat.h"

namespace {

// The extension typed wins over the list, in any case; where it names no
// format the list's is taken and its extension added, never twice.
TEST(SaveFormat, TheExtensionTypedWinsElseTheTypeChosen)
{
    using F = SaveFormat;
    const struct { const wchar_t* typed; F chosen; const wchar_t* path; F format; } cases[] = {
        {L"C:\\d\\shot.png", F::Jpeg, L"C:\\d\\shot.png", F::Png},
        {L"C:\\d\\shot.jpg", F::Png, L"C:\\d\\shot.jpg", F::Jpeg},
        {L"C:\\d\\shot.JPEG", F::Bmp, L"C:\\d\\shot.JPEG", F::Jpeg},
        {L"C:\\d\\shot.jfif", F::Png, L"C:\\d\\shot.jfif", F::Jpeg},
        {L"C:\\d\\shot.Bmp", F::Png, L"C:\\d\\shot.Bmp", F::Bmp},
        {L"C:\\d\\shot.dib", F::Jpeg, L"C:\\d\\shot.dib", F::Bmp},
        {L"C:\\d\\shot", F::Jpeg, L"C:\\d\\shot.jpg", F::Jpeg},
        {L"C:\\d\\shot.v2", F::Png, L"C:\\d\\shot.v2.png", F::Png},
        {L"C:\\d.x\\shot", F::Bmp, L"C:\\d.x\\shot.bmp", F::Bmp},  // a dot in a folder's name
        {L"C:\\d\\.png", F::Jpeg, L"C:\\d\\.png", F::Png},
    };
    for (const auto& c : cases) {
        const SaveTarget t = SaveTargetFor(c.typed, c.chosen);
        EXPECT_EQ(t.path, c.path);
        EXPECT_EQ(t.format, c.format) << static_cast<int>(c.format);
    }
}

TEST(SaveFormat, TheNameOfferedIsTheCapturesLocalTime)
{
    EXPECT_EQ(SuggestedName(2026, 12, 13, 12, 5, 1), L"ScreenShot 2026-12-13 120501");
    EXPECT_EQ(SuggestedName(2027, 1, 2, 0, 0, 9), L"ScreenShot 2027-01-02 000009");
    EXPECT_EQ(FolderOf(L"C:\\Users\\u\\Desktop\\shot.png"), L"C:\\Users\\u\\Desktop");
    EXPECT_EQ(FolderOf(L"shot.png"), L"");
}

}  // namespace

// Text: drawn dark on light inside its rect, aligned, wrapped, outlined,
// cached; a missing font is one error line and no text.
#include <gtest/gtest.h>

#include <climits>

#include "DrawFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

// The bounding box of dark pixels inside area (screen pixels); empty when none.
Rect DarkBounds(const DrawFixture& f, const Rect& area) {
    // The box starts inside out, so the first dark pixel sets all four edges through min and max.
    // Without one, x1 stays below x0, which is how the end of the function recognises an empty
    // area.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.YMax()); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.XMax()); ++x) {
            Color32 c = f.Pixel(x, y);
            // Dark means a channel sum below 384, so (127, 128, 128) still counts while pure
            // magenta with 510 does not. Alpha plays no part.
            if (c.r + c.g + c.b >= 3 * 128) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < x0) return {};
    // The far edges are exclusive: a single dark pixel at (5, 7) gives x 5 to 6 and y 7 to 8, a
    // box of width 1. That lets ink touching a rect's edge compare as equal to its XMax or YMax.
    return Rect::MinMaxRect(float(x0), float(y0), float(x1 + 1), float(y1 + 1));
}

// Puts a white background behind the text, because the ink checks look for dark pixels and would
// otherwise count the background too.
class DrawText : public ::testing::Test {
protected:
    DrawText() { f.render->BackgroundColor = Color::white; }

    // Position and size are in reference units, twice the screen pixels here: {100, 100} with
    // {800, 120} covers 400 x 60 pixels from (50, 50). Each call adds another object, and earlier
    // labels stay in the picture.
    Text* Label(const std::string& words, Vector2 topLeft, Vector2 size) {
        auto* text = f.Box("Label", topLeft, size)->AddComponent<Text>();
        text->SetText(words);
        return text;
    }
    // Gives screen pixels, the same space as DarkBounds, so the two can be compared directly.
    Rect Screen(const Text* text) const { return text->GetComponent<UiRect>()->ScreenRect(); }

    DrawFixture f;
    // The full screen in pixels. Tests that build a DrawFixture of their own use it too, so it has
    // to match the size that fixture gives its display.
    const Rect whole{0, 0, 540, 960};
};

TEST_F(DrawText, TextDrawsDarkPixelsInsideItsRect) {
    auto* text = Label("Rescue 1,250", {100, 100}, {800, 120});
    f.Draw();
    Rect bounds = DarkBounds(f, whole);
    // Stops here when there is no ink, since the edge comparisons below would then only judge an
    // empty box at the origin.
    ASSERT_GT(bounds.width, 0) << "nothing drawn";
    Rect rect = Screen(text);
    EXPECT_GE(bounds.x, rect.x);
    EXPECT_LE(bounds.XMax(), rect.XMax());
    EXPECT_GE(bounds.y, rect.y);
    EXPECT_LE(bounds.YMax(), rect.YMax());
    // Being inside the rect is not enough, as a few stray pixels would pass that. More than 100
    // dark ones show that real glyphs were drawn.
    EXPECT_GT(f.CountDark(rect), 100);
}

TEST_F(DrawText, AlignmentPlacesTheTextInTheRect) {
    struct Case {
        TextAlignment Horizontal;
        TextVerticalAlignment Vertical;
        float Left, Right, Top, Bottom; // expected distance from each side, in pixels; < 0: don't care
    };
    // Six pixels sideways and twice that vertically, because the line box leaves room above and
    // below the glyphs that the ink does not fill.
    const float NEAR_EDGE = 6.0f;
    const Case cases[] = {
        {TextAlignment::Left, TextVerticalAlignment::Top, NEAR_EDGE, -1, NEAR_EDGE * 2, -1},
        {TextAlignment::Right, TextVerticalAlignment::Bottom, -1, NEAR_EDGE, -1, NEAR_EDGE * 2},
        {TextAlignment::Center, TextVerticalAlignment::Middle, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Horizontal));
        // A new fixture for each case, because DarkBounds searches the whole screen and a label
        // left from the previous case would widen the ink box.
        DrawFixture fresh;
        fresh.render->BackgroundColor = Color::white;
        auto* text = fresh.Box("Label", {100, 100}, {800, 400})->AddComponent<Text>();
        text->SetText("Wildmend");
        text->Alignment = c.Horizontal;
        text->VerticalAlignment = c.Vertical;
        fresh.Draw();
        Rect rect = text->GetComponent<UiRect>()->ScreenRect();
        Rect ink = DarkBounds(fresh, whole);
        ASSERT_GT(ink.width, 0);
        float left = ink.x - rect.x, right = rect.XMax() - ink.XMax();
        float top = ink.y - rect.y, bottom = rect.YMax() - ink.YMax();
        // A negative expectation skips its side. The centred row has -1 everywhere, so it is
        // judged only by the comparison of opposite gaps further down.
        if (c.Left >= 0) {
            EXPECT_LE(left, c.Left);
        }
        if (c.Right >= 0) {
            EXPECT_LE(right, c.Right);
        }
        if (c.Top >= 0) {
            EXPECT_LE(top, c.Top);
        }
        if (c.Bottom >= 0) {
            EXPECT_LE(bottom, c.Bottom);
        }
        if (c.Horizontal == TextAlignment::Center) {
            EXPECT_NEAR(left, right, 3.0f);
            EXPECT_NEAR(top, bottom, 8.0f); // the font's line box is not symmetric about the ink
        } else {
            // The gap on the far side must be large as well. Text stretched over the full 400
            // pixels would pass the near-edge check, but leaves no 100 pixels free here.
            EXPECT_GT(c.Horizontal == TextAlignment::Left ? right : left, 100.0f);
        }
    }
}

TEST_F(DrawText, WrappedTextBreaksToTheRectWidth) {
    const std::string words = "A raccoon was found by the road and needs your help today";
    auto* wrapped = Label(words, {100, 100}, {400, 600});
    wrapped->Wrap = true;
    wrapped->Alignment = TextAlignment::Left;
    wrapped->VerticalAlignment = TextVerticalAlignment::Top;
    // Placed at 1200 units, which is pixel 600, so its ink falls in the strip from 560 down. The
    // wrapped label occupies pixels 50 to 350 and stays in the strip above 550, so neither
    // measurement sees the other's text.
    auto* single = Label(words, {100, 1200}, {400, 100});
    single->Alignment = TextAlignment::Left;
    f.Draw();
    Rect wrappedInk = DarkBounds(f, {0, 0, 540, 550});
    Rect singleInk = DarkBounds(f, {0, 560, 540, 400});
    EXPECT_LE(wrappedInk.XMax(), Screen(wrapped).XMax());
    EXPECT_GT(wrappedInk.height, 3 * 22.0f) << "at least four lines of 44 units at scale 0.5";
    EXPECT_LE(singleInk.XMax(), Screen(single).XMax()) << "unwrapped text is cut at its rect";
    EXPECT_GT(singleInk.XMax(), Screen(single).XMax() - 30) << "and fills it up to the ellipsis";
    // One line is about 22 pixels high, so a second line would push the ink past 30.
    EXPECT_LT(singleInk.height, 30.0f);
}

TEST_F(DrawText, WrappedOutlinedTextBreaksSoItsOutlineStaysInTheRect) {
    // Widths just under the text's one-line width and well under it.
    for (float width : {280.0f, 200.0f, 120.0f}) {
        auto* text = Label("Board full", {100, 100}, {width, 300});
        text->Bold = true;
        text->Wrap = true;
        text->SetOutline(3, Color::black);
        // PreferredSize is compared with the width in reference units, without halving. No frame
        // is drawn, so it does not matter that the labels of the three rounds lie on top of each
        // other.
        EXPECT_LE(text->PreferredSize().x, width) << width;
    }
}

TEST_F(DrawText, OutlineDrawsADarkEdgeAroundLightText) {
    auto* text = Label("Collect", {100, 100}, {800, 200});
    text->Color = Color::white;
    text->Bold = true;
    text->FontSize = 64;
    f.Draw();
    // This count of zero is the baseline: whatever is dark after the next draw must come from the
    // outline, as the fill stays white.
    EXPECT_EQ(f.CountDark(Screen(text)), 0) << "white on white";
    text->SetOutline(4, Text::DEFAULT_COLOR);
    f.Draw();
    EXPECT_GT(f.CountDark(Screen(text)), 100);
}

TEST_F(DrawText, RenderedTextIsCachedUntilItChanges) {
    auto* text = Label("12:00", {0, 0}, {400, 100});
    // The render count is cumulative, so the expected values 1, 2, 2, 3 depend on the order of the
    // steps below. A step inserted between them shifts all later numbers.
    TextCache& cache = f.display->GetRenderer().Texts();
    f.Draw();
    f.Draw();
    EXPECT_EQ(cache.RenderCount(), 1);
    text->Color = Color(0.2f, 0.2f, 0.2f, 0.5f);
    f.Draw();
    EXPECT_EQ(cache.RenderCount(), 2) << "a new colour";
    // Moves alpha from 0.5 to 0.9 and leaves red, green and blue alone, so the texture rendered
    // for the previous step has to be reused.
    text->Color.a = 0.9f;
    f.Draw();
    EXPECT_EQ(cache.RenderCount(), 2) << "alpha alone is applied when drawing";
    text->SetText("12:01");
    f.Draw();
    EXPECT_EQ(cache.RenderCount(), 3);
}

TEST_F(DrawText, AVeryLongTextIsCutToItsRectAndRenderedOnce) {
    std::string words;
    // The phrase has 16 characters, so the loop ends after 12500 rounds at exactly 200000.
    while (words.size() < 200000)
        words += "Pocket of Coins ";
    struct Case {
        const char* Name;
        bool Wrap;
        std::string Words;
        // Switched off for the case with many newlines, whose lines are short and end well before
        // the right edge of the rect.
        bool FillsTheWidth = true;
    };
    const Case cases[] = {
        {"one line", false, words},
        {"wrapped", true, words},
        {"a word longer than the rect", true, std::string(200000, 'W')},
        {"many newlines", false,
         [] {
             std::string lines;
             for (int i = 0; i < 20000; ++i)
                 lines += "line " + std::to_string(i) + "\n";
             return lines;
         }(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A separate fixture starts with its own cache, so the render count of 1 belongs to this
        // case alone.
        DrawFixture local;
        local.render->BackgroundColor = Color::white;
        auto* text = local.Box("Label", {100, 100}, {600, 200})->AddComponent<Text>();
        text->SetText(c.Words);
        text->Wrap = c.Wrap;
        local.Draw();
        // The second frame is needed for the count below: it shows that cut text is found in the
        // cache again and not rendered anew.
        local.Draw();
        TextCache& cache = local.display->GetRenderer().Texts();
        EXPECT_EQ(cache.RenderCount(), 1);
        Rect rect = text->GetComponent<UiRect>()->ScreenRect();
        Rect ink = DarkBounds(local, whole);
        ASSERT_GT(ink.width, 0) << "nothing drawn";
        EXPECT_GE(ink.x, rect.x);
        EXPECT_LE(ink.XMax(), rect.XMax());
        EXPECT_GE(ink.y, rect.y);
        EXPECT_LE(ink.YMax(), rect.YMax());
        if (c.FillsTheWidth) {
            EXPECT_GT(ink.XMax(), rect.XMax() - 40) << "filled up to the ellipsis";
        }
    }
}

TEST(TextCacheBox, TextIsCutToItsBoxAndTextThatFitsIsLeftAlone) {
    DrawFixture f;
    TextCache& cache = f.display->GetRenderer().Texts();
    TextStyle free;
    free.PixelSize = 20;
    // The size of the text without any limit, used as the yardstick. It is read again at the end
    // of the test, so the cache must keep this texture through the later Get calls.
    const Texture* plain = cache.Get("Sack of Coins", free);
    ASSERT_NE(plain, nullptr);
    TextStyle boxed = free;
    boxed.MaxWidth = 400;
    boxed.MaxHeight = 100;
    const Texture* fits = cache.Get("Sack of Coins", boxed);
    ASSERT_NE(fits, nullptr);
    // A box is a limit and not a size: the texture stays as small as the text and is not padded to
    // 400 x 100.
    EXPECT_EQ(fits->Width(), plain->Width());
    EXPECT_EQ(fits->Height(), plain->Height());

    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "Sack of Coins\n";
    TextStyle wrapped = boxed;
    wrapped.WrapWidth = 150;
    for (const TextStyle& style : {boxed, wrapped}) {
        // A thousand short lines test the cut in height, and the unbroken run of 100000 letters
        // after them has no space to wrap at.
        const Texture* cut = cache.Get(lines + std::string(100000, 'x'), style);
        ASSERT_NE(cut, nullptr);
        // The wrapped style still carries MaxWidth 400, but its tighter limit is the WrapWidth of
        // 150, so that one is checked when set.
        EXPECT_LE(cut->Width(), style.WrapWidth > 0 ? style.WrapWidth : style.MaxWidth);
        EXPECT_LE(cut->Height(), style.MaxHeight);
        EXPECT_GT(cut->Height(), style.MaxHeight / 2) << "as many lines as fit";
    }
    // A box lower than a line still shows one.
    TextStyle low = boxed;
    low.MaxHeight = 5;
    const Texture* one = cache.Get(lines, low);
    ASSERT_NE(one, nullptr);
    // The height equals that of the unlimited single line, so the line is kept whole and not
    // clipped to 5 pixels.
    EXPECT_EQ(one->Height(), plain->Height());
}

TEST(DrawTextFont, MissingFontIsOneErrorAndAPlaceholderOfTheTextsSize) {
    ScratchFolder empty;
    // The font folders are static state, shared beyond this test. They are replaced before the
    // fixture exists, so that its first text already finds no font.
    TextCache::SetFontFolders({empty.path.string()});
    {
        // The inner block ends the fixture and the capture before the font folders are restored.
        // The capture is created first so that it also covers the fixture's construction.
        LogCapture log;
        DrawFixture f; // 540 x 960: half the reference size
        f.render->BackgroundColor = Color::white;
        // Three different texts over three frames make nine chances to report the font, yet one
        // message is expected.
        for (int i = 0; i < 3; ++i) {
            auto* text = f.Box("Label", {0, float(i) * 200}, {800, 200})->AddComponent<Text>();
            text->SetText("Hello " + std::to_string(i));
        }
        f.Box("Blank", {0, 800}, {800, 200})->AddComponent<Text>();
        for (int frame = 0; frame < 3; ++frame)
            f.Draw();
        EXPECT_EQ(log.Count("Font not found: DejaVuSans.ttf"), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, empty.path.string()));
        auto magenta = [&](const Rect& r) {
            int count = 0;
            for (int y = int(r.y); y < int(r.YMax()); ++y)
                for (int x = int(r.x); x < int(r.XMax()); ++x)
                    count += Near(f.Pixel(x, y), Color32{255, 0, 255, 255});
            return count;
        };
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Labels are 200 reference units apart, which is 100 pixels: the third one starts at
            // pixel 200.
            float top = float(i) * 100;
            // About seven glyphs of 22 pixels, centred in the 400 x 100 box.
            EXPECT_GT(magenta({150, top + 30, 100, 40}), 0);
            EXPECT_GT(f.CountDark({150, top + 30, 100, 40}), 0) << "its border";
            EXPECT_EQ(magenta({0, top, 140, 100}) + magenta({260, top, 140, 100}), 0) << "text-sized, not box-sized";
        }
        EXPECT_EQ(magenta({0, 400, 400, 100}) + f.CountDark({0, 400, 400, 100}), 0) << "empty text draws nothing";
    }
    // Later tests need the real fonts back. The checks above are all EXPECT, because a failing
    // ASSERT would return from the function before this line.
    TextCache::ResetFontFolders();
}

} // namespace
} // namespace engine::testing

// The edit-buffer menu as a user meets it: marking in the scope, the
// clipboard commands with the preview and the meters, and the view toggle.
#include <algorithm>

#include "../support/screen_text.h"
#include "core/state/state.h"
#include "editing/buffer_menu.h"
#include "editor_session.h"

namespace {
// Drives the edit-buffer menu with clicks on the host screen and checks the outcome both in the
// editor's shared state (sample, edit buffer, marked range, window position) and in the pixels
// drawn. A test normally loads a known wave, enters the edit menu and then the buffer menu, marks
// a range of scope columns and picks a command. Results are compared with vectors built from the
// same wave, so a wrong offset shows as a content difference and not just a wrong length. Screens
// captured before a command serve as the reference for highlights and for commands that must leave
// the picture alone.
class BufferMenu : public EditorSession {
protected:
    void open(const std::vector<uint8_t>& wave)
    {
        load(wave);
        enter_edit_menu();
        enter_buffer_menu();
    }

    // The scope of `after` is `before` with columns [first, last) inverted
    // by the highlight (exclusive-or with 15 on rows 1 to 256).
    void expect_highlight(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int first, int last)
    {
        // Mismatches are counted and reported once, since a wrong highlight could otherwise fail
        // on thousands of pixels. Rows 0 and 257 are scanned too, so a highlight that spills over
        // the top or bottom edge is caught.
        int wrong = 0;
        for (int y = 0; y <= 257; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool lit = y >= 1 && y <= 256 && x >= first && x < last;
                const int i = y * 640 + x;
                wrong += after[i] != (lit ? before[i] ^ 15 : before[i]);
            }
        EXPECT_EQ(wrong, 0) << "highlight " << first << " to " << last;
    }

    // Both `top` and `bottom` are included in the search.
    bool column_has(int x, int top, int bottom, int color)
    {
        for (int y = top; y <= bottom; ++y)
            if (host->pixel(x, y) == color) return true;
        return false;
    }

    // The copy is exactly edit_buff_size bytes long, so comparing it with an expected vector
    // checks the size as well as the content.
    std::vector<uint8_t> buffer_bytes() const
    {
        return std::vector<uint8_t>(edit_buffer, edit_buffer + edit_buff_size);
    }
};

// Works on its own copy, leaving the caller's wave intact as the reference; `to` is exclusive and
// must not exceed the size.
std::vector<uint8_t> without(std::vector<uint8_t> v, std::size_t from, std::size_t to)
{
    v.erase(v.begin() + from, v.begin() + to);
    return v;
}

std::vector<uint8_t> part(const std::vector<uint8_t>& v, std::size_t from, std::size_t to)
{
    return std::vector<uint8_t>(v.begin() + from, v.begin() + to);
}
}   // namespace

TEST_F(BufferMenu, MarkingEitherWayGivesTheSameRange)
{
    open(pattern(1000));
    const std::vector<uint8_t> unmarked = host->screen();

    mark(300, 100);
    EXPECT_EQ(buffer_visit::mark_start, 100);
    EXPECT_EQ(buffer_visit::mark_end, 300);
    EXPECT_EQ(buffer_visit::marked, 1);
    EXPECT_EQ(buffer_visit::marking, 0);
    const std::vector<uint8_t> right_to_left = host->screen();
    expect_highlight(unmarked, right_to_left, 100, 300);

    // Leaving the menu takes the highlight away.
    buffer(at::B_QUIT);
    // The reference screen was taken inside the buffer menu, so the menu has to be entered again
    // before the two can be compared.
    enter_buffer_menu();
    EXPECT_EQ(host->screen(), unmarked);

    mark(100, 300);
    EXPECT_EQ(buffer_visit::mark_start, 100);
    EXPECT_EQ(buffer_visit::mark_end, 300);
    EXPECT_EQ(host->screen(), right_to_left);
}

TEST_F(BufferMenu, CopyFillsThePreviewOnePerPixelOrSqueezed)
{
    const std::vector<uint8_t> wave = pattern(1000);
    open(wave);
    const struct {
        int width;
        int bytes_per_column;
    } cases[] = {{100, 1}, {200, 2}};
    for (const auto& c : cases) {
        mark(100, 100 + c.width);
        buffer(at::B_COPY);
        ASSERT_EQ(edit_buff_size, c.width);
        EXPECT_EQ(buffer_bytes(), part(wave, 100, 100 + c.width));
        EXPECT_EQ(buffer_visit::marked, 1);   // Copy leaves the mark

        for (int k = 0; k < c.width; ++k) {
            // With 200 bytes two share a column, so byte 199 lands on 501 + 99 = 600, the same
            // last column that byte 99 reaches at one per pixel.
            const int x = 501 + k / c.bytes_per_column;
            // A third of the byte is the height above row 451: 0 is drawn on row 451 and 255 on
            // row 366.
            ASSERT_EQ(host->pixel(x, 451 - wave[100 + k] / 3), 2) << "width " << c.width << " byte " << k;
        }
        for (int x = 501; x <= 600; ++x) EXPECT_TRUE(column_has(x, 351, 451, 2)) << x;
        EXPECT_FALSE(column_has(601, 351, 451, 2)) << "width " << c.width;
    }
}

TEST_F(BufferMenu, CopyThenAppendDoublesTheBufferAndItsMeter)
{
    const std::vector<uint8_t> wave = pattern(20000);
    open(wave);
    buffer(at::B_ZOOM);
    // Column 320 of 640 stands for 320 * 20000 / 640 = 10000.
    mark(0, 320);   // whole-sample view: positions 0 to 10,000
    ASSERT_EQ(buffer_visit::mark_end, 10000);

    buffer(at::B_COPY);
    EXPECT_EQ(edit_buff_size, 10000);
    // The meter grows one pixel per 510 bytes, rounded down: 10000 bytes end at 491 + 19 = 510,
    // and 20000 at 491 + 39 = 530.
    EXPECT_EQ(meter_end(320), 491 + 10000 / 510);

    buffer(at::B_APPEND);
    EXPECT_EQ(edit_buff_size, 20000);
    EXPECT_EQ(meter_end(320), 491 + 20000 / 510);
    EXPECT_EQ(part(buffer_bytes(), 10000, 20000), part(wave, 0, 10000));
    EXPECT_EQ(part(buffer_bytes(), 0, 10000), part(wave, 0, 10000));
}

TEST_F(BufferMenu, InsertAtColumnZeroPutsTheBufferFirst)
{
    const std::vector<uint8_t> wave = pattern(1000);
    open(wave);
    mark(100, 200);
    buffer(at::B_COPY);
    // Insert takes two clicks, first the menu item and then the place in the scope; column 0 of an
    // unpanned window is sample position 0.
    host->click(at::BUF_X, at::B_INSERT);
    host->click(0, at::SCOPE_Y);
    away();

    ASSERT_EQ(length, 1100);
    EXPECT_EQ(part(sample(), 0, 100), part(wave, 100, 200));
    EXPECT_EQ(part(sample(), 100, 1100), wave);
    EXPECT_EQ(buffer_visit::marked, 0);
    EXPECT_EQ(text_mismatches(*host, 260, 300, "1100  0.09 seconds", 3), 0);
    EXPECT_EQ(meter_end(300), 491 + 1100 / 510);

    // The click that inserted ended the mode: the menu answers again.
    buffer(at::B_QUIT);
    EXPECT_EQ(length, 1100);
    EXPECT_EQ(text_mismatches(*host, 25, 345, "Edit...", 15), 0);
}

TEST_F(BufferMenu, DeleteMovesTheTailDown)
{
    const std::vector<uint8_t> wave = pattern(1000);
    open(wave);
    mark(100, 200);
    buffer(at::B_DELETE);
    ASSERT_EQ(length, 900);
    EXPECT_EQ(smp_wave[100], wave[200]);
    EXPECT_EQ(sample(), without(wave, 100, 200));
    EXPECT_EQ(buffer_visit::marked, 0);
    EXPECT_EQ(text_mismatches(*host, 260, 300, "900  0.08 seconds", 3), 0);
}

TEST_F(BufferMenu, DeleteFarIntoTheSampleMovesTheWindowBack)
{
    const std::vector<uint8_t> wave = pattern(1040);
    load(wave);
    host->click(at::MENU_X, at::PAN_RIGHT);
    away();
    host->click(at::MENU_X, at::PAN_RIGHT);   // the last window: 400 to 1,039
    away();
    ASSERT_EQ(wave_pos, 400);
    enter_edit_menu();
    enter_buffer_menu();
    // The window starts at 400, so columns 100 to 600 mark positions 500 to 1000. Deleting them
    // leaves 540 samples, fewer than the 640 a window shows, so the window can only start at 0.
    mark(100, 600);
    buffer(at::B_DELETE);
    EXPECT_EQ(length, 540);
    EXPECT_EQ(wave_pos, 0);
    EXPECT_EQ(sample(), without(wave, 500, 1000));
    EXPECT_EQ(text_mismatches(*host, 292, 310, "    0 to   640", 3), 0);
}

TEST_F(BufferMenu, WholeViewColumnsMarkSamplePositions)
{
    const std::vector<uint8_t> wave = pattern(6400);
    load(wave);
    host->click(at::MENU_X, at::PAN_RIGHT);
    away();
    ASSERT_EQ(wave_pos, 320);
    enter_edit_menu();
    enter_buffer_menu();
    buffer(at::B_ZOOM);
    ASSERT_EQ(zoomed, 1);
    const std::vector<uint8_t> unmarked = host->screen();

    // In the whole view a column covers 6400 / 640 = 10 samples, so columns 10 and 20 give 100 and
    // 200. The window position of 320 must not be added to them, and it has to survive the zoomed
    // view unchanged.
    mark(20, 10);
    EXPECT_EQ(buffer_visit::mark_start, 100);
    EXPECT_EQ(buffer_visit::mark_end, 200);
    expect_highlight(unmarked, host->screen(), 10, 20);
    buffer(at::B_COPY);
    EXPECT_EQ(buffer_bytes(), part(wave, 100, 200));
    EXPECT_EQ(wave_pos, 320);
}

TEST_F(BufferMenu, ZoomOutTwiceReturnsToTheFirstView)
{
    load(pattern(3000));
    host->click(at::MENU_X, at::PAN_RIGHT);
    away();
    enter_edit_menu();
    enter_buffer_menu();
    // Taken before marking, so the final comparison also proves that no trace of the highlight
    // returns with the first view.
    const std::vector<uint8_t> first = host->screen();

    mark(100, 200);
    buffer(at::B_ZOOM);   // also drops the mark
    EXPECT_EQ(zoomed, 1);
    EXPECT_EQ(buffer_visit::marked, 0);
    EXPECT_NE(host->screen(), first);
    buffer(at::B_ZOOM);
    EXPECT_EQ(zoomed, 0);
    EXPECT_EQ(wave_pos, 320);
    EXPECT_EQ(host->screen(), first);
}

TEST_F(BufferMenu, FlatLineSilencesTheRangeAndEraseEmptiesTheBuffer)
{
    const std::vector<uint8_t> wave = pattern(1000);
    open(wave);
    mark(100, 200);
    buffer(at::B_COPY);
    // Copy left the mark in place, so Flat line works on the same range; the buffer must still
    // hold its 100 bytes afterwards.
    buffer(at::B_FLAT);
    std::vector<uint8_t> flat = wave;
    std::fill(flat.begin() + 100, flat.begin() + 200, 128);
    EXPECT_EQ(sample(), flat);
    EXPECT_EQ(buffer_visit::marked, 0);
    for (int x = 101; x < 200; ++x) {
        ASSERT_EQ(host->pixel(x, 128), 2) << x;
        // Row 30 is clear of the flat line and shows just background 0 and a grid column of color
        // 8 at x = 63, 127, 191. A leftover highlight would turn these into 15 and 7.
        ASSERT_EQ(host->pixel(x, 30), x % 64 == 63 ? 8 : 0) << x;   // no highlight left
    }
    ASSERT_EQ(edit_buff_size, 100);

    buffer(at::B_ERASE);
    EXPECT_EQ(edit_buff_size, 0);
    for (int x = 501; x <= 601; ++x) ASSERT_FALSE(column_has(x, 351, 451, 2)) << x;
    // An empty buffer ends its meter at 490, one pixel left of where the bar begins.
    EXPECT_EQ(meter_end(320), 490);
}

TEST_F(BufferMenu, CommandsWhoseConditionFailsChangeNothing)
{
    struct Case {
        const char* what;
        bool mark_first;
        int item;
    };
    // These run with nothing marked and an empty edit buffer, so Append and Insert have nothing to
    // add either.
    const Case no_mark[] = {{"Copy", false, at::B_COPY},
                            {"Delete", false, at::B_DELETE},
                            {"Flat line", false, at::B_FLAT},
                            {"Append", false, at::B_APPEND},
                            {"Insert, empty buffer", false, at::B_INSERT}};
    open(pattern(1000));
    for (const Case& c : no_mark) {
        const std::vector<uint8_t> screen = host->screen();
        buffer(c.item);
        EXPECT_EQ(host->screen(), screen) << c.what;
        EXPECT_EQ(sample(), pattern(1000)) << c.what;
        EXPECT_EQ(edit_buff_size, 0) << c.what;
    }
    // Both menus are left before the next sample is loaded, then entered again on the new one.
    buffer(at::B_QUIT);
    click(at::MENU_X, at::E_QUIT);

    // 640 samples cannot be shortened, even with a mark.
    load(std::vector<uint8_t>(640, 90));
    enter_edit_menu();
    enter_buffer_menu();
    mark(100, 200);
    // Captured with the mark showing, so the refused Delete must also keep the highlight.
    const std::vector<uint8_t> screen = host->screen();
    buffer(at::B_DELETE);
    EXPECT_EQ(length, 640);
    EXPECT_EQ(buffer_visit::marked, 1);
    EXPECT_EQ(host->screen(), screen);
}

TEST_F(BufferMenu, AppendAndInsertStopAtTheBlockEnd)
{
    const std::vector<uint8_t> wave = pattern(65530);
    open(wave);
    buffer(at::B_ZOOM);
    mark(0, 639);
    // The last column is 639 * 65530 / 640 = 65427 rounded down, so even a mark across the full
    // scope stops short of the sample's end.
    ASSERT_EQ(buffer_visit::mark_end, 65427);
    buffer(at::B_COPY);
    buffer(at::B_APPEND);   // 65,427 more do not fit: only 108 are taken
    ASSERT_EQ(edit_buff_size, 65535);
    EXPECT_EQ(part(buffer_bytes(), 65427, 65535), part(wave, 0, 108));
    // A full buffer of 65535 bytes gives 491 + 128 = 619.
    EXPECT_EQ(meter_end(320), 619);

    // Five bytes of the buffer still fit into the sample.
    host->click(at::BUF_X, at::B_INSERT);
    host->click(0, at::SCOPE_Y);
    away();
    ASSERT_EQ(length, 65535);
    // The insertion is cut to the 65535 - 65530 = 5 bytes of room, taken from the front of the
    // buffer, and the old sample follows whole.
    EXPECT_EQ(part(sample(), 0, 5), part(wave, 0, 5));
    EXPECT_EQ(part(sample(), 5, 65535), wave);

    // A full sample takes nothing more.
    host->click(at::BUF_X, at::B_INSERT);
    host->click(300, at::SCOPE_Y);
    away();
    EXPECT_EQ(length, 65535);
    EXPECT_EQ(part(sample(), 5, 65535), wave);
}

// The machine's graphics adapter with its drawing library: a 640 x 480
// screen of palette indices (16 colours; a colour number is drawn with its
// low four bits) and the drawing operations the program calls through gfx::.
// Plain memory, no host here: a host reads the screen through snapshot() or
// pixel() and refreshes when version() moves.
//
// Drawing follows the old library's rules: coordinates are relative to the
// viewport, and everything is clipped to it (while its clip flag is set) and
// to the screen; both corners of rectangles and bars are included; the
// exclusive-or write mode acts on lines and rectangles only; bar and flood
// fill use the fill colour (colour 0 for the empty fill).
//
// Fonts:
// - DEFAULT_FONT, an 8 x 8 bitmap font of printable ASCII plus 10h and 11h
//   (right- and left-pointing triangles). Size n draws every glyph pixel as
//   an n x n block: 8 * n pixels per character across and down. With
//   USER_CHAR_SIZE it draws at size 1. Only foreground pixels are set.
// - SMALL_FONT, a stroked font of printable ASCII with proportional widths.
//   Its cell (capital top to descender bottom) is 4.5 pixels high per size
//   unit: size 2, which is also USER_CHAR_SIZE at 1:1, is its natural size,
//   a 9-pixel cell with 7-pixel capitals and about 6 pixels of advance per
//   character. USER_CHAR_SIZE scales that natural size by multx/divx across
//   and multy/divy down. Strokes are thin solid lines whatever the line
//   style; a few glyphs (brackets, "$") reach a pixel above the cell.
// Text is always horizontal and drawn in copy mode, with (x, y) the top left
// corner of its cell.
//
// Images (get_image/put_image) are a 4-byte header, the width and the
// height as little-endian 16-bit words, then one byte per pixel row by row.
// get_image reads the screen relative to the viewport's origin without the
// viewport's clip (pixels off the screen read as 0); put_image is
// clipped like all drawing.
//
// The program thread draws while a host thread copies the screen: every
// operation that draws or reads the screen locks one mutex. The drawing
// state is the program thread's alone and takes no lock. The adapter
// notes, row by row, the columns it has drawn into, so that a window
// copies and compares only those.
//
// A thin straight line in exclusive-or mode is held back until the next
// operation that draws: the same line drawn again at once (the play
// marker, drawn and erased thousands of times a second) undoes it, and
// neither touches a pixel nor takes the lock. Whoever reads the screen
// sees it as if every line had been drawn as it came (a host's copy has
// the held line in it); each still raises the version.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class Graphics {
public:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;
    static constexpr int EGA_HEIGHT = 350;
    static constexpr int CONSOLE_COLUMNS = 80;
    // The standard EGA/VGA colours as 0xRRGGBB.
    static const uint32_t palette[16];

    // ega_display: a 640 x 350 display (nothing drawn below row 349);
    // init_fails: init_graph() finds no usable adapter.
    explicit Graphics(bool ega_display = false, bool init_fails = false);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // ------------------------------------------ the program's operations
    int init_graph();     // the result code; graph_result() reports it too
    int graph_result();   // last error code, then GR_OK
    static const char* graph_error_msg(int code);
    void restore_crt_mode();
    bool graphics_on() const;
    void clear_device();
    void set_color(int color);
    int get_color() const;
    void set_fill_style(int pattern, int color);
    void set_line_style(int style, unsigned pattern, int thickness);
    void set_text_style(int font, int direction, int size);
    void set_user_char_size(int multx, int divx, int multy, int divy);
    void set_write_mode(int mode);
    void move_to(int x, int y);
    void line_to(int x, int y);
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int left, int top, int right, int bottom);
    void bar(int left, int top, int right, int bottom);
    void flood_fill(int x, int y, int border);
    void out_text_xy(int x, int y, const char* text);
    int text_width(const char* text) const;
    int text_height(const char* text) const;
    int get_max_x() const;
    int get_max_y() const;
    void set_viewport(int left, int top, int right, int bottom, int clip);
    // 0 when a side is longer than 65,535 pixels; get_image then writes nothing.
    unsigned image_size(int left, int top, int right, int bottom) const;
    void get_image(int left, int top, int right, int bottom, void* bitmap) const;
    void put_image(int left, int top, const void* bitmap, int op);
    int get_pixel(int x, int y) const;
    void put_pixel(int x, int y, int color);

    // ------------------------------------------------------ for hosts
    uint64_t version() const
    {
        return version_.load(std::memory_order_acquire);
    }   // raised whenever the picture changes
    // The same, read under the drawing lock: a drawing operation that this
    // read does not count begins after it.
    uint64_t version_drawn() const;
    void snapshot(uint8_t* out) const;   // WIDTH * HEIGHT indices, row by row
    uint8_t pixel(int x, int y) const;   // screen coordinates; 0 off the screen
    // The columns of one row drawn into; left > right: none.
    struct Span {
        int16_t left, right;
    };
    // For the one host that keeps a copy of the screen (the window): copies
    // into `copy` (WIDTH * HEIGHT indices) only the pixels drawn into since
    // its last call, and gives in `rows` (HEIGHT spans) which they are.
    // The first call gives the whole screen. True while graphics are on.
    bool take_changes(uint8_t* copy, Span* rows);
    // Console text over the graphics screen (only while graphics are on): in
    // white, foreground pixels only, at a text cursor of 80 columns by 60
    // rows (43 on EGA) of 8 x 8 cells, independent of the viewport. "\n"
    // starts a new line, "\r" returns to column 0, a full line wraps, and
    // the screen scrolls up one text row below the last.
    void console_write(const std::string& text);

    // ------------------------------------ for the machine's pop-ups
    // What the drawing operations work with (colours, styles, write mode,
    // position, viewport), set aside while the machine runs a routine of
    // the program over whatever screen was showing, and put back after.
    struct DrawingState {
        int color, fill_pattern, fill_color, line_style, thickness, font, char_size;
        int mult_x, div_x, mult_y, div_y, write_mode, cur_x, cur_y;
        int view_left, view_top, view_right, view_bottom;
        bool clip;
    };
    DrawingState drawing_state() const;
    void set_drawing_state(const DrawingState& state);
    void drawing_defaults();   // as after init_graph(), the screen left as it is

private:
    struct Rect {
        int left, top, right, bottom;   // both corners included
    };
    // Locks for a drawing operation (the line held back put on the screen
    // first) and raises the version when it changed a pixel.
    class Drawing;

    void reset_state();
    // The pixel core, inline (graphics_drawing.h): every primitive runs through it.
    inline Rect clip_rect() const;        // where drawing may land, in screen coordinates
    void plot(int x, int y, int color);   // screen coordinates, clipped to clip_rect()
    inline void plot_in(const Rect& area, int x, int y, int color);
    inline void fill_span(int y, int left, int right, int color);     // copy mode, on the screen
    inline void fill_column(int x, int top, int bottom, int color);   // copy mode, on the screen
    // A thin solid vertical line in copy mode, in screen coordinates.
    inline void copy_column(long long x, long long y1, long long y2, int color, const Rect& area);
    // Row y was drawn into from `left` to `right` (on the screen).
    inline void drawn(int y, int left, int right) const;
    void drawn_all();
    // A thin solid horizontal or vertical line in exclusive-or mode, in
    // screen coordinates: each pixel inverted once, with no batch.
    void invert_straight(long long x1, long long y1, long long x2, long long y2, int color, const Rect& area);
    bool straight_xor(int x1, int y1, int x2, int y2);   // viewport coordinates, current style
    void put_held() const;                               // the line held back onto the screen (locked)
    // The line held back into a host's copy of the screen (WIDTH x HEIGHT;
    // locked). With `rows`, the window's spans of what changed, they and
    // the notes of what was drawn take its rows in, so that the next copy
    // looks at them again.
    void add_held(uint8_t* copy, Span* rows) const;
    void raise_version() { version_.store(version_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    void flush_xor();
    void stroke(long long x1, long long y1, long long x2, long long y2, int color, uint16_t pattern, int thickness,
                const Rect& area);
    void draw_line(int x1, int y1, int x2, int y2);   // viewport coordinates, current style
    int stroked_advance(unsigned char c) const;
    double stroked_scale_x() const;
    double stroked_scale_y() const;
    int bitmap_scale() const;
    void draw_bitmap_char(int x, int y, unsigned char c, int scale, int color, const Rect& area);
    void draw_stroked_char(int x, int y, unsigned char c, int color, const Rect& area);
    int text_width_unlocked(const char* text) const;
    void console_newline();

    mutable std::mutex mutex_;
    std::atomic<uint64_t> version_{0};
    bool dirty_ = false;
    // The straight exclusive-or line held back, in one word so that the
    // program holds one back or undoes it without the lock while a host
    // reads it: its colour (bits 0-3, 0 for none), left, right, top and
    // bottom on the screen (12 bits each from bit 4). The program's own
    // reads put it on the screen first (hence mutable, with the screen and
    // its notes of what was drawn): that changes nothing they see.
    mutable std::atomic<uint64_t> held_{0};
    bool xor_pending_ = false;   // plot() collects into xor_batch_
    std::vector<uint32_t> xor_batch_;
    mutable std::vector<uint8_t> screen_;
    mutable std::vector<Span> drawn_;   // per row, since the last take_changes()
    // flood_fill's visited pixels: those stamped with the current fill's number.
    std::vector<uint32_t> fill_seen_;
    uint32_t fill_stamp_ = 0;

    const bool init_fails_;
    const int rows_;   // visible rows: 480, or 350 on EGA
    bool on_ = false;
    int result_ = 0;

    int color_ = 15;
    int fill_pattern_ = 1;
    int fill_color_ = 15;
    int line_style_ = 0;
    int thickness_ = 1;
    int font_ = 0;
    int char_size_ = 1;
    int mult_x_ = 1, div_x_ = 1, mult_y_ = 1, div_y_ = 1;
    int write_mode_ = 0;
    int cur_x_ = 0, cur_y_ = 0;   // current position, viewport coordinates
    Rect viewport_{0, 0, WIDTH - 1, HEIGHT - 1};
    bool clip_ = true;
    int console_col_ = 0, console_row_ = 0;
};

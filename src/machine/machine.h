// What the program may call on the machine it runs on: graphics, mouse,
// keyboard, DOS services, BIOS data, ports and interrupts. Every call goes
// to the machine that is switched on (see machine/host/).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------- graphics
// A 640 x 480 screen of palette indices (16 colours, low four bits used).
namespace gfx {
enum : int { SOLID_LINE = 0, DOTTED_LINE = 1 };
enum : int { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum : int { COPY_PUT = 0, XOR_PUT = 1 };
enum : int { EMPTY_FILL = 0, SOLID_FILL = 1 };
enum : int { DEFAULT_FONT = 0, SMALL_FONT = 2 };
enum : int { HORIZ_DIR = 0 };
enum : int { USER_CHAR_SIZE = 0 };
enum : int { GR_OK = 0, GR_NOT_DETECTED = -2, GR_INIT_FAILED = -5 };

int init_graph();     // detect and open the 640 x 480 mode; returns graph_result()
int graph_result();   // last error code, then resets it to GR_OK
const char* graph_error_msg(int code);
void restore_crt_mode();   // back to text mode
bool graphics_on();
void clear_device();   // whole screen to colour 0, viewport reset, position 0,0
void set_color(int color);
int get_color();
void set_fill_style(int pattern, int color);
void set_line_style(int style, unsigned pattern, int thickness);
void set_text_style(int font, int direction, int size);
void set_user_char_size(int multx, int divx, int multy, int divy);
void set_write_mode(int mode);   // COPY_PUT or XOR_PUT; XOR acts on lines and rectangles
void move_to(int x, int y);
void line_to(int x, int y);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void flood_fill(int x, int y, int border);
void out_text_xy(int x, int y, const char* text);
int text_width(const char* text);
int text_height(const char* text);
int get_max_x();
int get_max_y();   // 479 on VGA, 349 on EGA
void set_viewport(int left, int top, int right, int bottom, int clip);
unsigned image_size(int left, int top, int right, int bottom);
void get_image(int left, int top, int right, int bottom, void* bitmap);
void put_image(int left, int top, const void* bitmap, int op);
int get_pixel(int x, int y);
void put_pixel(int x, int y, int color);
}   // namespace gfx

// ------------------------------------------------------------ mouse driver
// Interrupt 33h functions. Positions are screen pixels.
namespace mouse {
struct Status {
    int buttons;
    int x;
    int y;
};                                             // buttons: bit 0 left, bit 1 right
int reset(int* buttons);                       // fn 0: -1 when a driver and mouse are installed, else 0
void show_cursor();                            // fn 1: the driver's own cursor
void hide_cursor();                            // fn 2
Status status();                               // fn 3 (paced: see machine/input/mouse.h)
void set_position(int x, int y);               // fn 4
void set_horizontal_range(int min, int max);   // fn 7
void set_vertical_range(int min, int max);     // fn 8
}   // namespace mouse

// ----------------------------------------------------------- BIOS keyboard
namespace kb {
bool key_available();   // paced like the mouse when nothing is waiting
int read_key();         // ASCII, or 0 and then the scan code on the next call
}   // namespace kb

enum : int { KEY_ENTER = 13, KEY_ESC = 27, KEY_BACKSPACE = 8 };
enum : int { SCAN_UP = 0x48, SCAN_LEFT = 0x4B, SCAN_RIGHT = 0x4D, SCAN_DOWN = 0x50 };

// ------------------------------------------------------- BIOS data, memory
namespace mem {
uint8_t peek_byte(uint16_t segment, uint16_t offset);   // 0040:xxxx is the BIOS data area
uint16_t peek_word(uint16_t segment, uint16_t offset);
}   // namespace mem

// -------------------------------------------------------- ports, interrupts
using InterruptHandler = void (*)();
struct Vector {
    uint16_t segment = 0;
    uint16_t offset = 0;
    InterruptHandler handler = nullptr;   // what a tick calls; null does nothing
};
uint8_t inportb(uint16_t port);   // FFh where no device answers
void outportb(uint16_t port, uint8_t value);
Vector getvect(int number);
void setvect(int number, InterruptHandler handler);   // a program handler gets a program segment
void setvect(int number, const Vector& vector);
void disable();   // the tick handler never runs until enable()
void enable();

// ------------------------------------------------------------ DOS services
class DosFiles;
namespace dos {
enum : uint8_t { FA_RDONLY = 0x01, FA_HIDDEN = 0x02, FA_SYSTEM = 0x04, FA_DIREC = 0x10, FA_ARCH = 0x20 };

int get_disk();                       // current drive, 0 = A:
int set_disk(int drive);              // returns the number of logical drives
std::string get_cur_dir(int drive);   // drive 0 = current, 1 = A:, ...; DOS form without drive and leading "\"
std::string get_cwd();                // "C:\DIR\SUB" (getcwd form, with drive)
int ch_dir(
    const std::string& path);   // 0 on success, -1 on failure; ch_dir(".") fails when the current directory is gone
int mk_dir(const std::string& path);   // 0 on success, -1 on failure (function 39h)

struct FindData {
    std::string name;   // the whole host name (not cut to 8.3)
    uint8_t attrib = 0;
    uint32_t size = 0;
    // Where the search stands, as the reserved bytes of a DOS find block:
    // only the DOS service reads it. Copies share the names the directory
    // held at find_first and go on from where they were copied.
    class Search {
        friend class ::DosFiles;
        std::shared_ptr<const void> listing_;
        std::size_t next_ = 0;
        int mask_ = 0;
    } search;
};
int find_first(const std::string& pattern, FindData& found, int attrib);   // 0 found, -1 none
int find_next(FindData& found);

// Files: handles >= 0, -1 on failure. Paths in DOS form, relative to the current drive and directory.
enum : int { O_READ = 0, O_WRITE = 1 };   // write creates or truncates, never through a link
int open(const std::string& path, int mode);
// Creates a file of a new, unique hidden name in the directory `path`
// ("" for the current one), open for writing and private to this user
// until it is renamed; never through a link. The name made is appended to
// `path` (function 5Ah).
int create_temp(std::string& path);
long read(int handle, void* buffer, long count);   // bytes read, -1 on error
long write(int handle, const void* buffer, long count);
int get_byte(int handle);   // next byte, or -1 (end of file or error)
long file_length(int handle);
// Moves a file's position (function 42h): to `offset` from the start, the
// position now or the end; the new position, or -1.
enum : int { SEEK_FROM_START = 0, SEEK_FROM_HERE = 1, SEEK_FROM_END = 2 };
long seek(int handle, long offset, int whence);
int close(int handle);   // 0, or -1 when data could not be kept
// Replaces `to` in one step, on the disk when it returns 0; -1 on failure.
// An old regular file of that name passes its permissions on to the new
// one; a read-only file, a device or a pipe is not replaced. A file from
// create_temp() placed under a new name gets the mode of any new file.
int rename(const std::string& from, const std::string& to);
int remove(const std::string& path);

// Why the last open, create_temp, rename, remove or ch_dir that failed
// did (function 59h).
enum : int {
    ERR_FILE_NOT_FOUND = 2,
    ERR_PATH_NOT_FOUND = 3,
    ERR_TOO_MANY_FILES = 4,
    ERR_ACCESS_DENIED = 5,
    ERR_INVALID_DRIVE = 15,
    ERR_NOT_READY = 21,
    ERR_FAILURE = 31,
    ERR_FILE_EXISTS = 80,
};
int last_error();

struct Time {
    int hour, minute, second, hundredths;
};
Time get_time();                // the machine's own clock, driven by the timer ticks
void set_time(const Time& t);   // never touches the host clock
void delay(unsigned milliseconds);
void sleep(unsigned seconds);
long calendar_time();   // seconds since 1970, for seeding

void* far_malloc(unsigned long size);   // nullptr when the machine's far memory is short
void far_free(void* block);
unsigned long far_core_left();

using CriticalHandler = void (*)();
void harderr(CriticalHandler handler);   // called when a DOS call meets a critical error
void hardretn(int code);                 // from the handler: fail the DOS call with `code`

[[noreturn]] void exit(int status);
// The program's command-line arguments, as a C start-up splits them: paths
// in DOS form ("C:\\DIR\\NAME"), a directory ending in "\\".
std::vector<std::string> arguments();
void cputs(const std::string& text);   // console text: stdout, and on the screen while graphics are on
void cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
}   // namespace dos

// ---------------------------------------------------------- host desktop
// The machine's window on the host's desktop.
namespace desktop {
void set_title(const std::string& title);   // what the window's title bar says
// Where the desktop keeps this program's settings, as DOS directory paths
// ending in "\": the user's own (read and written; "" when the host names
// none) and the system's defaults, first found first (read only).
std::string user_settings_dir();
std::vector<std::string> system_settings_dirs();

// Why the desktop ends the program: the window's close button (the program
// may decline), or a signal of the system, SIGTERM, SIGHUP or SIGINT (the
// program ends whatever its routine returns).
enum class End { close, signal };
// The program's routine for an end: true to end now, false to go on.
using EndHandler = bool (*)(End why);
// Installs the routine (nullptr: none; a request then ends the program at
// once). A request is handed to it at the program's next poll of the mouse
// (function 3) or the keyboard (key test, key read), never inside another
// call, so that a save under way is finished first. Meanwhile the drawing
// state, the mouse driver's ranges and position and the waiting keys are
// set aside (the routine starts with the drawing defaults, no key waiting)
// and put back when it returns false; the screen is the routine's to keep.
void on_end(EndHandler handler);
// Writes `bytes` as a new file in the desktop's place for work it kept for
// the user, named after `name` ("NAME.EXT") and the time, whole or not at
// all; returns its host path, or "" with the reason in `why`. The next start
// of the program is told of it (kept_before) once.
std::string keep_file(const std::string& name, const std::vector<uint8_t>& bytes, std::string& why);
// Host paths of the files earlier runs kept that no start was told of.
std::vector<std::string> kept_before();
}   // namespace desktop

// ---------------------------------------------------- run-time mathematics
namespace rt {
void srand(unsigned seed);
int rand();   // 0 to 32,767
}   // namespace rt

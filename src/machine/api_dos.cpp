// The program's calls to the mouse driver, the keyboard, memory, DOS and
// the run-time library, passed on to the machine that is switched on.
#include <cstdarg>

#include "machine/halt.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

// ------------------------------------------------------------ mouse driver
namespace mouse {
// Here as in the calls below, the machine is looked up anew by machine_call() and no reference
// outlives the call.
int reset(int* buttons) { return machine_call().mouse.reset(buttons); }
void show_cursor() { machine_call().mouse.show_cursor(); }
void hide_cursor() { machine_call().mouse.hide_cursor(); }
Status status()
{
    // The end request is taken before the driver is asked, so a loop that only polls the mouse
    // still comes past it on every turn.
    Machine& m = machine_call();
    m.take_end_request();
    return m.mouse.status();
}
void set_position(int x, int y) { machine_call().mouse.set_position(x, y); }
void set_horizontal_range(int min, int max) { machine_call().mouse.set_horizontal_range(min, max); }
void set_vertical_range(int min, int max) { machine_call().mouse.set_vertical_range(min, max); }
}   // namespace mouse

// ----------------------------------------------------------- BIOS keyboard
namespace kb {
bool key_available()
{
    // next_key() in save.cpp spins on this call with an empty body, so it is the one place in that
    // loop where an end request can be taken.
    Machine& m = machine_call();
    m.take_end_request();
    return m.keyboard.key_available();
}
// An extended key arrives as 0 and then its scan code, so a caller that gets 0 has to read once
// more or the scan code is taken for the next key.
int read_key() { return machine_call().keyboard.read_key(); }   // takes requests while it waits
}   // namespace kb

// ------------------------------------------------------- BIOS data, memory
namespace mem {
// The BIOS data area holds the tick count as of the present moment.
uint8_t peek_byte(uint16_t segment, uint16_t offset)
{
    Machine& m = machine_call();
    m.sync(false);
    return m.bios.peek_byte(segment, offset);
}
uint16_t peek_word(uint16_t segment, uint16_t offset)
{
    // With the low byte first, a tick count of 00012345h reads as 2345h at offset 6Ch and 0001h at
    // 6Eh.
    Machine& m = machine_call();
    m.sync(false);
    return m.bios.peek_word(segment, offset);
}
}   // namespace mem

// ------------------------------------------------------------ DOS services
namespace dos {
int get_disk() { return machine_call().dos.files.get_disk(); }
int set_disk(int drive) { return machine_call().dos.files.set_disk(drive); }
std::string get_cur_dir(int drive) { return machine_call().dos.files.get_cur_dir(drive); }
std::string get_cwd() { return machine_call().dos.files.get_cwd(); }
int ch_dir(const std::string& path) { return machine_call().dos.files.ch_dir(path); }
int mk_dir(const std::string& path) { return machine_call().dos.files.mk_dir(path); }

// 0 means an entry was found; the search goes on through find_next() with the same FindData, as
// existing_entry() does.
int find_first(const std::string& pattern, FindData& found, int attrib)
{
    return machine_call().dos.files.find_first(pattern, found, attrib);
}
int find_next(FindData& found) { return machine_call().dos.files.find_next(found); }

int open(const std::string& path, int mode) { return machine_call().dos.files.open(path, mode); }
// `path` goes in as the directory and comes back with the made name added; a negative handle is a
// failure.
int create_temp(std::string& path) { return machine_call().dos.files.create_temp(path); }
long read(int handle, void* buffer, long count) { return machine_call().dos.files.read(handle, buffer, count); }
// Gives the count written, which callers compare with the count asked for: anything else is a
// failed write.
long write(int handle, const void* buffer, long count) { return machine_call().dos.files.write(handle, buffer, count); }
int get_byte(int handle) { return machine_call().dos.files.get_byte(handle); }
long file_length(int handle) { return machine_call().dos.files.file_length(handle); }
long seek(int handle, long offset, int whence) { return machine_call().dos.files.seek(handle, offset, whence); }
// The result matters after writing: write_sample() gives up the file unless this is 0, even when
// each write succeeded.
int close(int handle) { return machine_call().dos.files.close(handle); }
int rename(const std::string& from, const std::string& to) { return machine_call().dos.files.rename(from, to); }
int remove(const std::string& path) { return machine_call().dos.files.remove(path); }
// Ask straight after the call that failed, as write_sample() does after create_temp(), before
// another file call comes between.
int last_error() { return machine_call().dos.files.last_error(); }

Time get_time()
{
    // Synchronised first, like the BIOS peeks above, so that the time is read from a machine
    // brought up to date.
    Machine& m = machine_call();
    m.sync(false);
    return m.dos.time.get_time();
}
void set_time(const Time& t) { machine_call().dos.time.set_time(t); }
void delay(unsigned milliseconds) { machine_call().dos.time.delay(milliseconds); }
void sleep(unsigned seconds) { machine_call().dos.time.sleep(seconds); }
long calendar_time() { return machine_call().dos.time.calendar_time(); }

// The block belongs to the machine's far memory, so it goes back through far_free() and not
// through the host's free().
void* far_malloc(unsigned long size) { return machine_call().dos.far_memory.far_malloc(size); }
void far_free(void* block) { machine_call().dos.far_memory.far_free(block); }
unsigned long far_core_left() { return machine_call().dos.far_memory.far_core_left(); }

void harderr(CriticalHandler handler) { machine_call().dos.files.harderr(handler); }
void hardretn(int code) { machine_call().dos.files.hardretn(code); }

// The exception unwinds the program's stack, so destructors run on the way out; a catch-all that
// swallows it would keep the program going.
[[noreturn]] void exit(int status) { throw MachineHalt{status}; }

std::vector<std::string> arguments() { return machine_call().config.arguments; }

void cputs(const std::string& text) { machine_call().dos.console.cputs(text); }

void cprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The arguments can only be passed on as a va_list, and nothing checks them against the format
    // here; text that may hold a percent sign belongs in cputs().
    machine_call().dos.console.vcprintf(format, args);
    va_end(args);
}
}   // namespace dos

// ---------------------------------------------------- run-time mathematics
namespace rt {
// Seeds the same generator that rand() below draws from.
void srand(unsigned seed) { machine_call().dos.random.srand(seed); }
int rand() { return machine_call().dos.random.rand(); }
}   // namespace rt

// The program's port and interrupt calls, on the machine that is switched on.
#include "machine/machine.h"
#include "machine/machine_impl.h"

uint8_t inportb(uint16_t port) { return the_machine().ports.in(port); }

void outportb(uint16_t port, uint8_t value) { the_machine().ports.out(port, value); }

Vector getvect(int number) { return the_machine().interrupts.get(number); }

void setvect(int number, InterruptHandler handler) { the_machine().interrupts.set(number, handler); }

void setvect(int number, const Vector& vector) { the_machine().interrupts.set(number, vector); }

void disable() { the_machine().interrupts.disable(); }

void enable() { the_machine().interrupts.enable(); }

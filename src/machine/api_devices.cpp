// The program's port and interrupt calls, on the machine that is switched on.
#include "machine/machine.h"
#include "machine/machine_impl.h"

uint8_t inportb(uint16_t port) { return machine_call().ports.in(port); }

void outportb(uint16_t port, uint8_t value) { machine_call().ports.out(port, value); }

Vector getvect(int number) { return machine_call().interrupts.get(number); }

void setvect(int number, InterruptHandler handler) { machine_call().interrupts.set(number, handler); }

void setvect(int number, const Vector& vector) { machine_call().interrupts.set(number, vector); }

void disable() { machine_call().interrupts.disable(); }

void enable() { machine_call().interrupts.enable(); }

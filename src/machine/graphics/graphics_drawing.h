// Shared by the Graphics sources only: the lock a drawing operation holds.
#pragma once
#include "machine/graphics/graphics.h"

class Graphics::Drawing {
public:
    explicit Drawing(Graphics& g) : g_(g), lock_(g.mutex_) {}
    ~Drawing() {
        if (g_.dirty_) {
            g_.dirty_ = false;
            g_.version_.fetch_add(1, std::memory_order_release);
        }
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

private:
    Graphics& g_;
    std::lock_guard<std::mutex> lock_;
};

#pragma once

// The pair's processors name this struct their friend: a test drives their link timer by hand,
// one tick at a time, instead of waiting for the message loop.
struct LinkTimerTestAccess
{
    template <typename Processor>
    static void tick (Processor& processor) { processor.timerCallback(); }
};

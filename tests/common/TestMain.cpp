#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
   #if JUCE_WINDOWS
    // A crash ends the program with an error code instead of waiting in an error dialog or a
    // debugger (Wine starts its debugger on a fault unless told not to).
    ::SetErrorMode (SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
   #else
    // A closed pipe or X connection reports an error to its writer instead of ending the run.
    std::signal (SIGPIPE, SIG_IGN);
   #endif
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}

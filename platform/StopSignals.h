#pragma once
// A request from outside to stop the program: SIGINT (Ctrl-C in a terminal), SIGTERM (a
// shutdown, a process manager, `kill`), SIGHUP (the terminal was closed) or SIGQUIT (the
// terminal's quit key, Ctrl-\ on most). The play loops ask between frames and then end as a
// quit does: the game hears OnApplicationQuit, saves, and the program exits normally, so a
// stopped run keeps everything it played. SIGQUIT asks for a quit too: a player who presses
// the quit key means to quit, and its usual core dump is still there for a program that no
// longer asks, as the second one has the signal's usual effect.
//
// A signal is delivered to the whole process, so this is the one state kept for the process
// and not for a world: the handler only stores the signal's number in a lock-free atomic, which
// every loop of the process reads. The handler serves one delivery of each signal: a second
// Ctrl-C ends the program at once, should a loop no longer be asking.
namespace sundae {

class StopSignals {
 public:
  // Installs the handler for SIGINT, SIGTERM, SIGHUP and SIGQUIT. A signal the program was started with ignored
  // (nohup, a background job of a shell) stays ignored. Calling it again changes nothing, also
  // after a signal has come.
  static void Install();
  // True once a signal has asked the program to stop.
  static bool Requested();
  // The signal's name ("SIGINT", "SIGTERM", ...), or empty when none came.
  static const char* Name();
};

}  // namespace sundae

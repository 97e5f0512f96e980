#pragma once
// The balance run's progress bar on standard error: players and levels done and the time
// left, redrawn in place on a terminal; elsewhere (a log) a plain line when players are done,
// at most every two seconds, and every ten seconds.
//
//   [##########··········]  12/80 players   700/4800 levels   1m10s left
#include <chrono>
#include <iosfwd>
#include <string>

namespace sundae {

class BalanceProgress {
 public:
  using Clock = std::chrono::steady_clock;

  BalanceProgress(std::ostream& out, bool terminal, int players, long levels);

  void Update(int playersDone, long levelsDone);
  // The last state, and the line ended.
  void Finish();

  // The bar's text at `elapsed` seconds; the estimate needs at least one level done.
  static std::string Line(int playersDone, int players, long levelsDone, long levels, double elapsedSeconds);
  static std::string Duration(double seconds);  // "45s", "3m05s", "1h02m"

 private:
  void Draw(Clock::time_point now);

  std::ostream& out_;
  bool terminal_;
  int players_;
  long levels_;
  int playersDone_ = 0;
  long levelsDone_ = 0;
  Clock::time_point start_;
  Clock::time_point lastDrawn_;
  bool drawn_ = false;
};

}  // namespace sundae

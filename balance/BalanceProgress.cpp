/*
 * Shows the progress of a run on a stream. Update stores the latest counts and decides whether a
 * redraw is due, Draw writes the text that Line builds, and Finish draws the end state whatever
 * the time limits say. The elapsed time runs from construction, so the object should be created
 * when the work starts.
 */
#include "balance/BalanceProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace sundae {

BalanceProgress::BalanceProgress(std::ostream& out, bool terminal, int players, long levels)
    : out_(out), terminal_(terminal), players_(players), levels_(levels), start_(Clock::now()) {}

std::string BalanceProgress::Duration(double seconds) {
  // Rounded before the unit is chosen, so 59.6 seconds reads "1m00s" and not "60s". Negative input
  // counts as 0.
  const long s = std::lround(std::max(0.0, seconds));
  char buf[32];
  if (s < 60) {
    std::snprintf(buf, sizeof buf, "%lds", s);
  } else if (s < 3600) {
    std::snprintf(buf, sizeof buf, "%ldm%02lds", s / 60, s % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%ldh%02ldm", s / 3600, (s % 3600) / 60);
  }
  return buf;
}

std::string BalanceProgress::Line(int playersDone, int players, long levelsDone, long levels, double elapsedSeconds) {
  constexpr int kWidth = 20;
  // With no levels to play the bar is full and the guard avoids a division by zero.
  const double done = levels > 0 ? static_cast<double>(levelsDone) / levels : 1.0;
  // Rounds down: 700 of 4800 levels fill 2 of the 20 cells, and the last cell fills only when all
  // levels are done.
  const int filled = std::min(kWidth, static_cast<int>(done * kWidth));
  std::string bar = "[";
  for (int i = 0; i < kWidth; ++i) bar += i < filled ? "#" : ".";
  bar += "]";
  char counts[96];
  std::snprintf(counts, sizeof counts, "  %d/%d players  %ld/%ld levels  ", playersDone, players, levelsDone, levels);
  std::string left = "estimating the time left";
  if (levelsDone >= levels) {
    left = "done in " + Duration(elapsedSeconds);
  } else if (levelsDone > 0) {
    // Assumes the remaining levels take as long on average as those done: 700 of 4800 after 60
    // seconds leaves 60 * 4100 / 700, shown as "5m51s left".
    left = Duration(elapsedSeconds * (levels - levelsDone) / levelsDone) + " left";
  }
  return bar + counts + left;
}

void BalanceProgress::Update(int playersDone, long levelsDone) {
  // Compared before the stored counts are overwritten below.
  const bool playersChanged = playersDone != playersDone_;
  const bool changed = playersChanged || levelsDone != levelsDone_;
  playersDone_ = playersDone;
  levelsDone_ = levelsDone;
  const Clock::time_point now = Clock::now();
  const auto since = now - lastDrawn_;
  // The first call draws at once, since lastDrawn_ holds no real time yet.
  bool due = !drawn_;
  if (terminal_) {
    due = due || (changed && since >= std::chrono::milliseconds(100));  // at most ten redraws a second
  } else {
    // A log gets a line when a player is done, at most every two seconds, and every ten seconds.
    due = due || (playersChanged && since >= std::chrono::seconds(2)) || since >= std::chrono::seconds(10);
  }
  if (due) Draw(now);
}

void BalanceProgress::Draw(Clock::time_point now) {
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const std::string line = Line(playersDone_, players_, levelsDone_, levels_, elapsed);
  // On a terminal the line is drawn over the last one; the padding wipes a longer last one.
  if (terminal_) {
    out_ << '\r' << line << "   ";
  } else {
    out_ << line << '\n';
  }
  // A terminal line has no newline, so without the flush it could sit in the buffer unseen.
  out_.flush();
  lastDrawn_ = now;
  drawn_ = true;
}

void BalanceProgress::Finish() {
  Draw(Clock::now());
  if (terminal_) out_ << '\n';
  out_.flush();
}

}  // namespace sundae

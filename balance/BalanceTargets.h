#pragma once
// The key figures the lead and the designers tune the game against, each beside its target:
// wins without the revive per band, the first loss, the idle bot's wins, the wins the revive
// saved, the seconds of steering, the full-screen adverts and the pacing of interstitials.
// One table, shown on the report page and printed on standard error at the end of a run.
//
// A target concerns the bots it names (the novice is the new player, the skilled bot the
// practised one, the idle bot the player who never steers); one without a name concerns every
// bot. Only those cells are judged; the others show their figure for comparison. A target is
// judged in the run it concerns: the figures "without the revive" in a run whose adverts never
// fill (--ads-fill 0), the revive's and the adverts' own in a run where they fill; in the other
// the row shows its figure unjudged and its target says where it is judged.
#include <iosfwd>
#include <string>
#include <vector>

namespace sundae {

struct BalanceRun;
struct BalanceSummary;
struct BalanceSeries;

enum class TargetVerdict { NotJudged, Met, Missed };

// The novice's target for its wins without the revive in a band, a share of the attempts.
struct BandTarget {
  int first = 0;  // the band's first level (LevelBand)
  int last = 0;
  double low = 0;
  double high = 1;
};

struct KeyFigureCell {
  std::string value;  // as shown: "42.5 %", "level 5", "none"
  TargetVerdict verdict = TargetVerdict::NotJudged;
};

struct KeyFigure {
  std::string measure;
  std::string target;
  std::vector<KeyFigureCell> cells;  // one per series (BalanceSeries::Of), in its order
};

class BalanceTargets {
 public:
  // The targets, for the charts that draw them too.
  static const std::vector<BandTarget>& NoviceBands();
  static constexpr double kSkilledOverall = 0.85;      // wins without the revive, every level
  static constexpr int kFirstLossLevel = 8;            // the novice's median first loss, at the earliest
  static constexpr double kIdleWinsFromLevel3 = 0.05;  // wins per attempt, with the revive
  static constexpr double kRevivedShare = 0.20;        // of the novice's wins, at most
  static constexpr int kSteeringLevel = 10;            // seconds of steering from here on ...
  static constexpr double kSteeringEarly = 15;         // ... at least
  static constexpr double kSteeringLateLow = 25;       // and, in levels 31 to 60, between
  static constexpr double kSteeringLateHigh = 35;
  static constexpr double kAdvertsPerLevel = 0.6;    // full-screen adverts per finished level, at most
  static constexpr int kFirstInterstitialLevel = 4;  // a new player's first interstitial, at the earliest
  static constexpr double kFirstInterstitialSeconds = 180;
  static constexpr double kInterstitialGap = 60;  // seconds between two interstitials, at least

  static std::vector<KeyFigure> Of(const BalanceRun& run, const BalanceSummary& summary);

  // The table as aligned plain text, one line per figure: "✓" met, "✗" missed.
  static void WriteText(const std::vector<BalanceSeries>& series, const std::vector<KeyFigure>& figures,
                        std::ostream& out);
  // "✓", "✗" or "".
  static const char* Mark(TargetVerdict verdict);
};

}  // namespace sundae

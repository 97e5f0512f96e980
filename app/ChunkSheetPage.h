#pragma once
// The chunk sheet's page: one row per chunk template with its path, its pictures from above
// and from the follow camera, the holders and stations placed in it, and each bot's figures on
// levels made of that chunk alone: levels won (with and without the revive) and scoops and
// fruits stacked per level. Win rates are coloured from red (hard) to green (easy), and the
// top names the hardest and the easiest chunk for each bot, so a designer scanning the page
// finds the chunk that is out of line. One self-contained file (the pictures beside it).
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace sundae {

struct ChunkBotFigures {
  int levels = 0;     // levels finished, won or lost
  int wins = 0;       // of them won
  int cleanWins = 0;  // won without the revive
  long pickups = 0;   // scoops and fruits stacked, over all levels
  int failedPlayers = 0;

  double WinRate() const { return levels ? static_cast<double>(wins) / levels : 0; }
  double CleanWinRate() const { return levels ? static_cast<double>(cleanWins) / levels : 0; }
  double PickupsPerLevel() const { return levels ? static_cast<double>(pickups) / levels : 0; }
};

struct ChunkSheetRow {
  std::string path;                     // "HolderChunks/Icecreams/7"
  std::string aboveImage, followImage;  // relative to the page; empty: none
  std::string pictureProblem;           // why there is no picture
  std::vector<std::string> holders;     // "Holders/Icecream at x 0, z 1.5"
  std::vector<std::string> stations;
  std::map<std::string, ChunkBotFigures> bots;  // by bot name
};

struct ChunkSheet {
  std::string contentDir;
  int players = 0;  // per bot and chunk
  int levels = 0;   // each player's
  int startLevel = 0;
  unsigned long long seed = 0;
  std::vector<std::string> bots;
  std::vector<ChunkSheetRow> rows;
  bool interrupted = false;
};

// Writes the page; every text from the content is escaped.
void WriteChunkSheetPage(const ChunkSheet& sheet, std::ostream& out);

}  // namespace sundae

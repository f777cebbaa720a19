#ifndef KYDATA_ASSETCATALOG_WORDS_H
#define KYDATA_ASSETCATALOG_WORDS_H
//------------------------------------------------------------------------------
//  The readers of a description line's words that AssetCatalog's asset
//  kinds share: numbers, options, placements. Private to its files.
//------------------------------------------------------------------------------
#include "kydata/description.h"
#include "kydata/problems.h"

#include <map>
#include <string>
#include <vector>

namespace kydata
{
namespace catalogwords
{
typedef std::map<std::string, std::vector<std::string>> Options;

/// the numbers at words [first, first + count) of a line
bool Numbers(const std::string& file, const Line& line, size_t first, size_t count, float* values,
             Problems& problems);
/// the words from `first` on as keywords with their arguments; `arity`
/// gives each allowed keyword's argument count. Numbers may also be one
/// word joined by commas ("at 0,0,-5")
bool ReadOptions(const std::string& file, const Line& line, size_t first, const std::map<std::string, int>& arity,
                 Options& options, Problems& problems);
/// a whole number from a float of any size (no overflow in the cast)
int Whole(float v, int lo, int hi);
float Option(const Options& options, const std::string& key, float otherwise, size_t index = 0);
/// "at", "yaw", "pitch", "roll", "scale" of the options as a matrix
bool Placement(const std::string& file, const Line& line, const Options& options, float m[4][4], Problems& problems);
/// the placement keywords with their argument counts
extern const std::map<std::string, int> PlacementArity;
/// n numbers as "%g" words
std::string Vec(const float* v, int n);
}
}
#endif

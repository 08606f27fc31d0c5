/// Checking the protected store's database file when it is opened, and carrying every row that can still
/// be read out of a damaged one into a fresh file, so damage never silently resets the player's progress.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

/// The integrity check run before the store opens its file, and the recovery of a damaged file.
class StoreRecovery {
public:
    /// What the check found.
    enum class Health { MISSING, SOUND, DAMAGED, UNCHECKED };
    struct Check {
        Health health = Health::UNCHECKED;
        /// SQLite's first complaint (damaged) or why the file could not be checked.
        std::string detail;
    };
    /// How much of a damaged file came over.
    struct Carried {
        int64_t rows = 0;
        /// Later rows of a key already carried (a broken index lets a second row of a key in).
        int64_t duplicates = 0;
        /// Runs of rows that could not be read and were stepped over.
        int unreadableRegions = 0;
    };

    /// Looks at the file through a read-only connection: the database's quick check and then the store
    /// table against its key index (the quick check does not compare the two, and a file cut inside its
    /// index page passes it). Nothing is written.
    static Check check(const std::string& path);

    /// Copies the store table's rows from `from` into `to` (table created there), in row order, skipping
    /// the regions that cannot be read; of several rows of one key the first is kept: it is the value the
    /// player had before the index broke, the later ones were written because it could no longer be found.
    static Carried carryRows(sqlite3* from, sqlite3* to);

    /// Run before the store opens `path`: when the check finds it damaged, the file is kept aside under a
    /// time-stamped name, a fresh file is made at `path` from its readable rows, and the log says so.
    /// When the damaged file cannot be moved, the readable rows are put into a database in memory, which
    /// is returned for this session (nothing is then saved); otherwise the result is null and the caller
    /// opens `path` as usual.
    static sqlite3* recoverIfDamaged(const std::string& path);
};

/*
 * Keeps string pairs in one SQLite table in a form that hides both halves: a text is enciphered by
 * seal, base64-encoded and bound to a prepared statement, and unseal undoes this on reading.
 * Enciphering a key gives the same text while the protection key stays, which is what lets rows be
 * found by plain equality. getInstance runs prepare once, and the three operations then share its
 * statements and the buffers sealed_ and scratch_, so calls must not overlap. Failures are logged
 * and leave the caller with an empty or unchanged result.
 */
#include "SecureMapStorageUtils.h"

#include <sqlite3.h>

#include <new>
#include <unordered_map>

#include "BuildSettings.h"
#include "DBUtils.h"
#include "engine/core/Log.h"
#include "engine/util/Base64.h"
#include "engine/util/Xxtea.h"

namespace {

SecureMapStorageUtils* s_instance = nullptr;

// The key's words only; the key text itself is never kept, logged or shown.
engine::XxteaKey& storeKey() {
    // Built on the first call, so it does not depend on the order of static initialization; setKey
    // writes through the returned reference.
    static engine::XxteaKey key = engine::makeXxteaKey(build_settings::kStoreKey);
    return key;
}

// The protected form of a key never changes while the protection key stays, and enciphering is
// most of an operation's own cost, so the forms of keys in use are remembered (values never are).
constexpr size_t kMaxRememberedKeys = 4096;

// Maps a plain key to its protected form. The entries hold for the current store key alone, so a
// change of that key must empty the map.
std::unordered_map<std::string, std::string>& keyForms() {
    static std::unordered_map<std::string, std::string> forms;
    return forms;
}

void report(const char* message) { engine::log("<SecureMapStorageUtils | %s", message); }

// Callers OR their result codes together. SQLITE_OK is 0, so a run without errors ends as the
// step's own code: 0 | 0 | 101 is SQLITE_DONE.
bool isDoneOrOk(int rc) { return rc == SQLITE_OK || rc == SQLITE_DONE; }

constexpr char kSelect[] = "SELECT value FROM SecureMapStorage WHERE key=?;";
constexpr char kDelete[] = "DELETE FROM SecureMapStorage WHERE key=?;";
// REPLACE relies on the table's primary key: a row with the same protected key is removed first,
// so a key has one row at most.
constexpr char kReplace[] = "REPLACE INTO SecureMapStorage (key, value) VALUES (?,?);";

// The length is passed in bytes, so no terminator is needed. SQLITE_TRANSIENT makes SQLite copy
// the text, which lets sealed_ be reused and remembered key forms be dropped after the call.
int bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Null comes back only when allocation fails. If prepare fails the instance is still returned, not
// ready, and later calls do not try again until destroyInstance has run.
SecureMapStorageUtils* SecureMapStorageUtils::getInstance() {
    if (!s_instance) {
        s_instance = new (std::nothrow) SecureMapStorageUtils();
        if (!s_instance) {
            report("Fatal error: SecureMapStorageUtils::_instance is null");
            return nullptr;
        }
        s_instance->prepare();
    }
    return s_instance;
}

// The statements must be finalized before the connection goes, since SQLite does not close a
// connection normally while statements are open on it.
void SecureMapStorageUtils::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
    DBUtils::destroyInstance();
}

void SecureMapStorageUtils::setKey(const std::string& keyText) {
    storeKey() = engine::makeXxteaKey(keyText);
    keyForms().clear();
}

// The reference points into the map and holds until the map is cleared, by setKey or by a later
// call that finds it full; callers bind it at once.
const std::string& SecureMapStorageUtils::protectKey(const std::string& key) const {
    auto& forms = keyForms();
    auto it = forms.find(key);
    if (it != forms.end()) return it->second;
    // A full map is emptied whole before the insertion, so the new entry survives: with 4096 forms
    // held, the next unknown key leaves a map of one.
    if (forms.size() >= kMaxRememberedKeys) forms.clear();
    return forms.emplace(key, encrypt(key)).first->second;
}

void SecureMapStorageUtils::prepare() {
    select_ = delete_ = replace_ = nullptr;
    ready_ = false;
    DBUtils* dbUtils = DBUtils::getInstance();
    sqlite3* db = dbUtils ? dbUtils->getDB() : nullptr;
    if (!db) {
        report("Error in getDB from DBUtils");
        return;
    }
    sqlite3_stmt* create = nullptr;
    // A failed preparation leaves create null; stepping null gives an error code and finalizing it
    // does nothing, so the three calls can run without checks between them.
    int rc = sqlite3_prepare_v2(db, CREATE_TABLE, -1, &create, nullptr);
    rc |= sqlite3_step(create);
    rc |= sqlite3_finalize(create);
    if (!isDoneOrOk(rc)) {
        report("Error in CREATE TABLE");
        return;
    }
    // SQLite resolves table names while preparing, so these must come after the table exists.
    int rcSelect = sqlite3_prepare_v2(db, kSelect, -1, &select_, nullptr);
    int rcReplace = sqlite3_prepare_v2(db, kReplace, -1, &replace_, nullptr);
    int rcDelete = sqlite3_prepare_v2(db, kDelete, -1, &delete_, nullptr);
    if (rcSelect != SQLITE_OK || rcReplace != SQLITE_OK || rcDelete != SQLITE_OK) {
        report("Error initializing SecureMapStorage table op");
        return;
    }
    ready_ = true;
}

SecureMapStorageUtils::~SecureMapStorageUtils() {
    sqlite3_finalize(select_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(replace_);
}

// The caller's name and line go into the report. A store that is not ready is reported as such
// even when the key is empty too.
bool SecureMapStorageUtils::checkUsable(const std::string& key, const char* operation, int line) const {
    if (ready_ && !key.empty()) return true;
    engine::assertionFailed(__FILE__, operation, line, ready_ ? "empty key" : "store not ready");
    return false;
}

void SecureMapStorageUtils::setItem(const std::string& key, const std::string& value) {
    if (!checkUsable(key, "setItem", __LINE__)) return;
    // A statement must be reset before new values can be bound to it.
    int rc = sqlite3_reset(replace_);
    rc |= bindText(replace_, 1, protectKey(key));
    seal(value, sealed_);
    rc |= bindText(replace_, 2, sealed_);
    rc |= sqlite3_step(replace_);
    // This ends the statement now and uses up its outcome, so the reset opening the next call does
    // not return this call's failure.
    sqlite3_reset(replace_);
    if (!isDoneOrOk(rc)) report("Error in SecureMapStorageUtils.setItem()");
}

std::string SecureMapStorageUtils::getItem(const std::string& key) {
    if (!checkUsable(key, "getItem", __LINE__)) return {};
    int rc = sqlite3_reset(select_);
    rc |= bindText(select_, 1, protectKey(key));
    // The step's code is kept apart from the merged one because a column may be read only when the
    // step itself gave a row.
    const int stepRc = sqlite3_step(select_);
    rc |= stepRc;
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_reset(select_);
        report("Error in SecureMapStorageUtils.getItem()");
        return {};
    }
    const unsigned char* text = stepRc == SQLITE_ROW ? sqlite3_column_text(select_, 0) : nullptr;
    std::string plain;
    if (text) {
        // The view points into memory that SQLite owns until the statement is reset, so decoding
        // or copying has to finish before that.
        const std::string_view stored(reinterpret_cast<const char*>(text),
                                      static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
        // A value that does not decode comes back as it is stored.
        if (!unseal(stored, plain)) plain.assign(stored);
    }
    // A SELECT left on its row keeps a read lock on the file until the next call, and its reset would
    // then report this call's outcome again; finish it now.
    sqlite3_reset(select_);
    return plain;
}

void SecureMapStorageUtils::removeItem(const std::string& key) {
    if (!checkUsable(key, "removeItem", __LINE__)) return;
    int rc = sqlite3_reset(delete_);
    rc |= bindText(delete_, 1, protectKey(key));
    rc |= sqlite3_step(delete_);
    sqlite3_reset(delete_);
    if (!isDoneOrOk(rc)) report("Error in SecureMapStorageUtils.removeItem()");
}

// An empty scratch_ after enciphering means there is no cipher text, and the text itself becomes
// the form. Neither argument may refer to scratch_, which is overwritten here.
void SecureMapStorageUtils::seal(std::string_view text, std::string& out) const {
    if (text.empty()) {
        out.clear();
        return;
    }
    engine::xxteaEncrypt(text, storeKey(), scratch_);
    if (scratch_.empty())
        out.assign(text);
    else
        engine::base64Encode(scratch_, out);
}

// Both stages must succeed. After false the content of out has no meaning, and callers put the
// stored form in its place.
bool SecureMapStorageUtils::unseal(std::string_view form, std::string& out) const {
    out.clear();
    if (form.empty()) return true;
    return engine::base64Decode(form, scratch_) && engine::xxteaDecrypt(scratch_, storeKey(), out);
}

std::string SecureMapStorageUtils::encrypt(const std::string& text) const {
    std::string out;
    seal(text, out);
    return out;
}

std::string SecureMapStorageUtils::decrypt(const std::string& text) const {
    std::string plain;
    return unseal(text, plain) ? plain : text;
}

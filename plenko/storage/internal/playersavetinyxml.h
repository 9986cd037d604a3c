#pragma once

#include <string>

#include "plenko/base/export.h"
#include "plenko/storage/internal/savechanges.h"
#include "plenko/storage/internal/savedvalues.h"
#include "plenko/storage/playersave.h"

class TiXmlDocument;
class TiXmlElement;

namespace plenko {

/// The save store kept as a TinyXML document: each key is one top-level
/// element named after it whose text is the value, one element per line, no
/// root element.
///
/// Keys must be XML element names (a letter, "_" or a non-ASCII character,
/// then also digits, ".", "-" and ":"); a setter refuses any other key, logs
/// one line and changes nothing, so the file always stays readable.
///
/// Writes: the store records which keys it changed (each as its element now
/// is, copied on the caller's thread) and flush() hands those changes to
/// the one background writer of the process. That writer takes the save
/// file's lock ("PlenkoPlayerSave.xml.lock" beside it), makes the changes
/// in what the file holds at that moment and replaces the file through a
/// temporary file renamed over it. So two processes on one save file (two
/// windows of a game) lose none of each other's keys, a key both change ends
/// with the later write, and a crash at any moment leaves the old file or
/// the new one, never a torn one. The store does not read the other
/// process's changes back: its getters answer from what it read at start
/// and its own changes. Writes still waiting when the process exits
/// normally are finished first. A file that cannot be written is logged and
/// left as it was; the values stay in memory for the rest of the run.
///
/// Games reach it only through PlayerSave::getInstance. It stays exported
/// because the save tests build stores of their own to read a file again.
class PLENKO_API PlayerSaveTinyXml : public PlayerSave {
    PLENKO_TEST_ACCESS
public:
    /// Reads the save file (fileName) as UTF-8. A missing
    /// file leaves the store empty. A file that is not well-formed XML keeps
    /// what was read before the error, and is renamed to
    /// "PlenkoPlayerSave.xml.unreadable-<UTC time>" before any write can
    /// replace it (one log line names both); what was read goes into the
    /// new file with the first write. Temporary files that killed writers
    /// left behind are removed once their process is gone.
    PlayerSaveTinyXml();
    /// A store of values (each key with its text) that never reads, writes
    /// or renames its file: a replay's, which plays on the store its
    /// recording began with. Changes stay in memory.
    explicit PlayerSaveTinyXml(const SavedValues& values);
    /// Frees the document; writes already flushed still land.
    ~PlayerSaveTinyXml() override;

    PlayerSaveTinyXml(const PlayerSaveTinyXml&) = delete;
    PlayerSaveTinyXml& operator=(const PlayerSaveTinyXml&) = delete;

    float getFloat(const std::string& key) override;
    int getInt(const std::string& key) override;
    std::string getString(const std::string& key) override;
    bool getBool(const std::string& key) override;

    void setFloat(const std::string& key, float value) override;
    void setInt(const std::string& key, int value) override;
    void setString(const std::string& key, const std::string& value) override;
    void setBool(const std::string& key, bool value) override;
    void removeKey(const std::string& key) override;
    void flush() override;
    void clearAll() override;

    /// Each key once (its first element), with the text its getters read, in
    /// document order; keys without text read as never stored and are left
    /// out.
    SavedValues values() const;
    /// Holds values from now on, in place of what was read, and from then on
    /// writes nothing to the file (changes not flushed yet are dropped).
    void replaceWith(const SavedValues& values);

private:
    /// A store read from content, a save file's bytes, in place of the save
    /// file (a damaged one is logged); setters still write the save file.
    /// For tests and the fuzz target, which hold the bytes in memory.
    explicit PlayerSaveTinyXml(const std::string& content);
    /// Parses content, a save file's bytes, into the document (as TinyXML
    /// reads a file). "" when all of it was read (or it is white space
    /// only); otherwise what is wrong and on which line, the document then
    /// holding what came before.
    std::string load(const std::string& content);
    /// The first top-level element named key, in document order; null when
    /// there is none.
    TiXmlElement* findElement(const std::string& key) const;
    /// The element's text; null when it has none (an empty element, or one
    /// whose first child is not text), which reads as the type's default.
    const char* findText(const std::string& key) const;
    /// Stores text under key, records the change and flushes; refuses keys
    /// that are not element names.
    void setText(const std::string& key, const std::string& text);
    /// Renames the file that failed to parse (damage says how) out of the
    /// way and logs both names.
    void keepDamagedFile(const std::string& damage);
    /// Blocks until every write flushed so far, by any store, has landed.
    static void waitForPendingWrites();

    /// The parsed save file; owned.
    TiXmlDocument* document;
    /// What changed in document since the last flush.
    SaveChanges pending;
    /// True for a store that keeps its changes in memory (a replay's).
    bool detached = false;
};

} // namespace plenko

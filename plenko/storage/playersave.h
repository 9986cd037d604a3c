#pragma once

#include <string>

#include "plenko/base/export.h"

namespace plenko {

/// The typed key/value store that keeps a game's values across runs, in the
/// file "PlenkoPlayerSave.xml" of the writable folder (WritablePath: the
/// working directory unless the game chose another folder).
///
/// Any key can be read with any getter: the value is kept as text and each
/// getter converts it by its own rule, returning the type's default (0, 0.0,
/// false, empty) for a key never stored. Every change is written to the
/// file without making the caller wait; keys that another process (a second
/// window of the game) stores in the same file are kept. Frame-loop thread
/// only. Not a Ref: the engine owns the store, finishes its writes and frees
/// it when the engine ends (the director's release).
class PLENKO_API PlayerSave {
public:
    /// The engine's single store, created with new on the first call; the
    /// save file is read then, from the writable folder (or the working
    /// directory) of that moment, and stays the store's file until the
    /// engine ends.
    /// After the engine ended, asking for it before a new Application exists
    /// stops the process with one line naming the mistake.
    static PlayerSave* getInstance();

    /// atof of the stored text, narrowed to float.
    virtual float getFloat(const std::string& key) = 0;
    /// atoi of the stored text.
    virtual int getInt(const std::string& key) = 0;
    /// The stored text.
    virtual std::string getString(const std::string& key) = 0;
    /// True exactly when the stored text is "true".
    virtual bool getBool(const std::string& key) = 0;

    /// Stores the value as printf's `"%f"` (1.5 becomes "1.500000").
    virtual void setFloat(const std::string& key, float value) = 0;
    /// Stores the value as printf's `"%d"`.
    virtual void setInt(const std::string& key, int value) = 0;
    /// Stores the string as it is.
    virtual void setString(const std::string& key, const std::string& value) = 0;
    /// Stores "true" or "false".
    virtual void setBool(const std::string& key, bool value) = 0;
    /// Forgets the key; when it was never stored the file is not touched.
    virtual void removeKey(const std::string& key) = 0;
    /// Writes the changes not written yet to the file in the background;
    /// returns at once. The setters, removeKey and clearAll call it.
    virtual void flush() = 0;
    /// Forgets every key and rewrites the file empty.
    virtual void clearAll() = 0;

    /// Lets the implementation be destroyed through this interface (the
    /// engine's end does).
    virtual ~PlayerSave() = default;

protected:
    /// For the engine's own implementation; games use getInstance().
    PlayerSave();

    /// The save file's path: "PlenkoPlayerSave.xml" in the writable folder
    /// when the store was made (relative, so in the working directory, when
    /// none was set). Points into the store's own copy of the path.
    const char* fileName;

private:
    std::string filePath;
};

} // namespace plenko

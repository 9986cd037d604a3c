#include "plenko/storage/internal/playersavetinyxml.h"

#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/log.h"
#include "plenko/storage/internal/savefilerecovery.h"
#include "plenko/storage/internal/savefiletext.h"
#include "plenko/storage/internal/savefilewriter.h"
#include "plenko/storage/internal/xmlname.h"

namespace plenko {

namespace {

// The writer works on its own thread and may run after the working directory
// has changed: it is given the path the file had when flush() was called.
std::string absolutePath(const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    char directory[PATH_MAX];
    if (!getcwd(directory, sizeof directory))
        return name;
    return std::string(directory) + "/" + name;
}

} // namespace

PlayerSaveTinyXml::PlayerSaveTinyXml() : document(new TiXmlDocument(fileName))
{
    const StartupLog::Span span("save-store");
    // TinyXML would take a directory's size for a file's and fail to
    // allocate it: anything that is not a plain file is left unread.
    struct stat info;
    if (stat(fileName, &info) == 0 && !S_ISREG(info.st_mode)) {
        logAt(LogLevel::Warning, "PlayerSave: \"%s\" is not a file; the store starts empty", fileName);
        return;
    }
    removeStaleTemporaries(fileName);
    // No file is an empty store (the first run). A file that is there but
    // cannot be read whole (over the cap, a read error) is the player's all
    // the same: the next write would replace it, so it goes aside first.
    std::string content;
    std::string unreadable;
    if (!readSaveFile(fileName, content, &unreadable)) {
        if (stat(fileName, &info) == 0)
            keepUnreadableFile(fileName, unreadable, "the store starts empty");
        return;
    }
    std::string damage = load(content);
    if (damage.empty())
        return;
    keepDamagedFile(damage);
    // The file is gone aside: what was read of it goes into the new one.
    for (TiXmlElement* element = document->FirstChildElement(); element; element = element->NextSiblingElement())
        pending.put(*element);
}

PlayerSaveTinyXml::PlayerSaveTinyXml(const std::string& content) : document(new TiXmlDocument(fileName))
{
    std::string damage = load(content);
    if (!damage.empty())
        logAt(LogLevel::Warning,
              "PlayerSave: \"%s\" is not well-formed XML (%s); only what comes before the error is in the store",
              fileName, damage.c_str());
}

PlayerSaveTinyXml::PlayerSaveTinyXml(const SavedValues& values) : document(new TiXmlDocument(fileName))
{
    replaceWith(values);
}

SavedValues PlayerSaveTinyXml::values() const
{
    SavedValues values;
    for (TiXmlElement* element = document->FirstChildElement(); element; element = element->NextSiblingElement()) {
        const std::string& key = element->ValueStr();
        if (findElement(key) != element)
            continue;
        const char* text = findText(key);
        if (text && *text)
            values.emplace_back(key, text);
    }
    return values;
}

void PlayerSaveTinyXml::replaceWith(const SavedValues& values)
{
    detached = true;
    document->Clear();
    pending = SaveChanges();
    for (const auto& [key, text] : values) {
        auto* element = new TiXmlElement(key);
        element->LinkEndChild(new TiXmlText(text));
        document->LinkEndChild(element);
    }
}

std::string PlayerSaveTinyXml::load(const std::string& content)
{
    return parseSaveText(content, *document);
}

void PlayerSaveTinyXml::keepDamagedFile(const std::string& damage)
{
    // The next write would replace the file, and with it whatever the
    // player had that TinyXML could not read: it goes aside first.
    std::string error;
    std::string aside = keepFileAside(fileName, &error);
    if (!aside.empty())
        logAt(LogLevel::Warning,
              "PlayerSave: \"%s\" is not well-formed XML (%s); kept it as \"%s\"; only what comes before the error "
              "is in the store",
              fileName, damage.c_str(), aside.c_str());
    else
        logAt(LogLevel::Warning,
              "PlayerSave: \"%s\" is not well-formed XML (%s) and cannot be kept aside (%s); only what comes before "
              "the error is in the store",
              fileName, damage.c_str(), error.c_str());
}

PlayerSaveTinyXml::~PlayerSaveTinyXml()
{
    delete document;
}

TiXmlElement* PlayerSaveTinyXml::findElement(const std::string& key) const
{
    for (TiXmlElement* element = document->FirstChildElement(); element; element = element->NextSiblingElement()) {
        if (element->ValueStr() == key)
            return element;
    }
    return nullptr;
}

const char* PlayerSaveTinyXml::findText(const std::string& key) const
{
    TiXmlElement* element = findElement(key);
    if (!element)
        return nullptr;
    TiXmlNode* first = element->FirstChild();
    if (!first || !first->ToText())
        return nullptr;
    return first->Value();
}

float PlayerSaveTinyXml::getFloat(const std::string& key)
{
    const char* text = findText(key);
    return text ? static_cast<float>(std::atof(text)) : 0.0f;
}

int PlayerSaveTinyXml::getInt(const std::string& key)
{
    const char* text = findText(key);
    return text ? std::atoi(text) : 0;
}

std::string PlayerSaveTinyXml::getString(const std::string& key)
{
    const char* text = findText(key);
    return text ? std::string(text) : std::string();
}

bool PlayerSaveTinyXml::getBool(const std::string& key)
{
    const char* text = findText(key);
    return text && std::strcmp(text, "true") == 0;
}

void PlayerSaveTinyXml::setText(const std::string& key, const std::string& text)
{
    // TinyXML writes element names as they are: a key that is not a name
    // would make the whole file unreadable at the next start.
    if (!isXmlElementName(key)) {
        logAt(LogLevel::Warning, "PlayerSave: \"%s\" is not a valid key (keys are XML element names); nothing stored",
              key.c_str());
        return;
    }
    TiXmlElement* element = findElement(key);
    if (!element) {
        element = new TiXmlElement(key);
        element->LinkEndChild(new TiXmlText(text));
        document->LinkEndChild(element);
    } else if (TiXmlNode* first = element->FirstChild()) {
        if (TiXmlText* value = first->ToText()) {
            value->SetValue(text);
            // A hand-written CDATA section would be written back unescaped.
            value->SetCDATA(false);
        } else {
            element->InsertBeforeChild(first, TiXmlText(text));
        }
    } else {
        element->LinkEndChild(new TiXmlText(text));
    }
    pending.put(*element);
    flush();
}

void PlayerSaveTinyXml::setFloat(const std::string& key, float value)
{
    char text[512]; // "%f" of the largest float has 39 digits before the point
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    setText(key, text);
}

void PlayerSaveTinyXml::setInt(const std::string& key, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    setText(key, text);
}

void PlayerSaveTinyXml::setString(const std::string& key, const std::string& value)
{
    setText(key, value);
}

void PlayerSaveTinyXml::setBool(const std::string& key, bool value)
{
    setText(key, value ? "true" : "false");
}

void PlayerSaveTinyXml::removeKey(const std::string& key)
{
    TiXmlElement* element = findElement(key);
    if (!element)
        return;
    document->RemoveChild(element);
    pending.remove(key);
    flush();
}

void PlayerSaveTinyXml::clearAll()
{
    document->Clear();
    pending.clear();
    flush();
}

void PlayerSaveTinyXml::flush()
{
    // Only changes are written: with none, nothing of this store is
    // missing from the file.
    if (pending.empty())
        return;
    if (detached) {
        pending = SaveChanges();
        return;
    }
    SaveFileWriter::instance().write(absolutePath(document->ValueStr()), std::move(pending));
    pending = SaveChanges();
}

void PlayerSaveTinyXml::waitForPendingWrites()
{
    SaveFileWriter::instance().waitUntilIdle();
}

} // namespace plenko

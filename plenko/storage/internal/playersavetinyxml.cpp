#include "plenko/storage/internal/playersavetinyxml.h"

#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/log.h"
#include "plenko/storage/internal/savefilerecovery.h"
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

// How many zero bytes follow the content handed to TinyXML (see load).
constexpr std::size_t kStepPadding = 4;

// The whole file; false when it cannot be opened or read.
bool readWholeFile(const char* path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The bytes with their line ends made "\n", as TinyXML's LoadFile folds them.
std::string foldLineEnds(const std::string& raw)
{
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r')
            text.push_back(raw[i]);
        else if (i + 1 >= raw.size() || raw[i + 1] != '\n')
            text.push_back('\n');
    }
    return text;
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
    // No file, or one that cannot be read, is an empty store (the first run).
    std::string content;
    if (!readWholeFile(fileName, content))
        return;
    std::string damage = load(content);
    if (!damage.empty())
        keepDamagedFile(damage);
}

PlayerSaveTinyXml::PlayerSaveTinyXml(const std::string& content) : document(new TiXmlDocument(fileName))
{
    std::string damage = load(content);
    if (!damage.empty())
        logAt(LogLevel::Warning,
              "PlayerSave: \"%s\" is not well-formed XML (%s); only what comes before the error is in the store",
              fileName, damage.c_str());
}

std::string PlayerSaveTinyXml::load(const std::string& content)
{
    // TinyXML 2.6 steps over a UTF-8 lead byte and the continuation bytes it
    // announces without looking for the end of its buffer: bytes that end
    // inside a character (or its left-overs after line ends were folded)
    // make it parse on past the buffer. Zero bytes after the content stop it
    // inside (a step is at most four bytes) and end the parse where it ended
    // anyway.
    std::string text = foldLineEnds(content);
    const std::size_t length = text.size();
    text.append(kStepPadding, '\0');
    // Parse, not LoadFile: TinyXML stops without an error at the first thing
    // that does not start a node (plain text, a zero byte) and calls a file
    // empty when that comes first; only Parse tells where it stopped, so
    // what follows can be checked too. An empty file, or one of white space
    // only, is an empty store (after clearAll).
    const char* stopped = document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    char reason[256];
    if (document->Error() && document->ErrorId() != TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
        std::snprintf(reason, sizeof reason, "%s at line %d", document->ErrorDesc(), document->ErrorRow());
        return reason;
    }
    std::size_t from = stopped ? static_cast<std::size_t>(stopped - text.c_str()) : 0;
    std::size_t rest = text.find_first_not_of(" \t\n", from);
    if (rest == std::string::npos || rest >= length)
        return "";
    long line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(rest), '\n');
    std::snprintf(reason, sizeof reason, "text that is no element at line %ld", line);
    return reason;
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
    flush();
}

void PlayerSaveTinyXml::clearAll()
{
    document->Clear();
    flush();
}

void PlayerSaveTinyXml::flush()
{
    // The text is made here, on the caller's thread, so changes made after
    // this call cannot reach what this call writes. TinyXML prints into a
    // memory stream exactly the bytes its SaveFile would put in the file.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    if (!memory) {
        logAt(LogLevel::Warning, "PlayerSave: cannot write \"%s\" (out of memory)", fileName);
        return;
    }
    document->SaveFile(memory);
    std::fclose(memory);
    std::string text(buffer, size);
    std::free(buffer);
    SaveFileWriter::instance().write(absolutePath(document->ValueStr()), std::move(text));
}

void PlayerSaveTinyXml::waitForPendingWrites()
{
    SaveFileWriter::instance().waitUntilIdle();
}

} // namespace plenko

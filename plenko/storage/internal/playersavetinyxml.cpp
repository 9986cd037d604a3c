#include "plenko/storage/internal/playersavetinyxml.h"

#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "plenko/base/log.h"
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

} // namespace

PlayerSaveTinyXml::PlayerSaveTinyXml() : document(new TiXmlDocument(fileName))
{
    // TinyXML would take a directory's size for a file's and fail to
    // allocate it: anything that is not a plain file is left unread.
    struct stat info;
    if (stat(fileName, &info) == 0 && !S_ISREG(info.st_mode)) {
        log("PlayerSave: \"%s\" is not a file; the store starts empty", fileName);
        return;
    }
    // No file, or one that cannot be read, is an empty store (the first run).
    std::string content;
    if (readWholeFile(fileName, content))
        load(content);
}

PlayerSaveTinyXml::PlayerSaveTinyXml(const std::string& content) : document(new TiXmlDocument(fileName))
{
    load(content);
}

void PlayerSaveTinyXml::load(const std::string& content)
{
    // TinyXML reads the bytes from a stream, as from the file itself, so its
    // own line-end handling applies. "r" never writes through the buffer.
    //
    // TinyXML 2.6 steps over a UTF-8 lead byte and the continuation bytes it
    // announces without looking for the end of its buffer: bytes that end
    // inside a character (or its left-overs after line ends were folded)
    // make it parse on past the buffer. Zero bytes after the content stop it
    // inside (a step is at most four bytes) and end the parse where it ended
    // anyway.
    std::string bytes = content;
    bytes.append(kStepPadding, '\0');
    std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "r");
    if (!stream) {
        log("PlayerSave: cannot read \"%s\" (out of memory); the store starts empty", fileName);
        return;
    }
    const bool parsed = document->LoadFile(stream, TIXML_ENCODING_UTF8);
    std::fclose(stream);
    // An empty file is an empty store (after clearAll); only a damaged file
    // is worth a line.
    if (!parsed && document->ErrorId() != TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY)
        log("PlayerSave: \"%s\" is not well-formed XML (%s at line %d); only what comes before is kept", fileName,
            document->ErrorDesc(), document->ErrorRow());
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
        log("PlayerSave: \"%s\" is not a valid key (keys are XML element names); nothing stored", key.c_str());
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
        log("PlayerSave: cannot write \"%s\" (out of memory)", fileName);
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

#include "services/SoundLoader.h"

#include <memory>

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/network/HttpResponse.h"
#include "services/DataLoader.h"

using namespace engine;

namespace {

/// Writes the bytes and closes the file; true only when both fully succeeded.
bool writeWhole(const std::string& path, const std::vector<char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    const bool closed = std::fclose(file) == 0;
    return written == bytes.size() && closed;
}

} // namespace

void SoundLoader::loadSound(const std::string& url, int soundId, StartCallback onStart, FailCallback onFail,
                            DoneCallback onDone)
{
    auto* job = new SoundLoader();
    job->soundId = soundId;
    job->startCallback = std::move(onStart);
    job->failCallback = std::move(onFail);
    job->doneCallback = std::move(onDone);
    job->startDownload(url);
}

std::string SoundLoader::getFolderPath() { return FileUtils::getInstance()->getWritablePath() + "//  Frame"; }

void SoundLoader::startDownload(const std::string& url)
{
    if (startCallback) startCallback();
    // Owned by the request's callback, as a DataLoader job is.
    std::shared_ptr<SoundLoader> self(this);
    DataLoader::sendGet(url, MAX_BODY_BYTES, [self](HttpClient* client, HttpResponse* response) {
        self->onHttpRequestCompleted(client, response);
    });
}

void SoundLoader::onHttpRequestCompleted(HttpClient*, HttpResponse* response)
{
    if (!DataLoader::isWholeAnswer(response)) {
        if (failCallback) failCallback();
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string folder = getFolderPath();
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    char name[32];
    std::snprintf(name, sizeof(name), "/%d.mp3", soundId);
    const std::string path = folder + name;
    if (files->isFileExist(path)) files->removeFile(path);
    if (writeWhole(path, *response->getResponseData())) {
        if (doneCallback) doneCallback(path);
    } else {
        // A file cut short would play as a broken sound: leave none.
        ENGINE_LOGE("SoundLoader", "could not write sound %d to the cache", soundId);
        std::remove(path.c_str());
        if (failCallback) failCallback();
    }
}

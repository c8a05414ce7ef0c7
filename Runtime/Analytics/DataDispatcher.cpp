#include "Runtime/Analytics/DataDispatcher.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Runtime/Analytics/CloudJobScheduler.h"
#include "Runtime/Analytics/DispatchBodies.h"
#include "Runtime/Analytics/EventArchive.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace VantoEngine::Analytics
{
namespace
{
constexpr uint32_t kDefaultRetryDelay = 60;

uint32_t SecondsSinceStartup()
{
    return static_cast<uint32_t>(GetTimeSinceStartup());
}

EngineString UnsignedText(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof(text), "%" PRIu64, value);
    return EngineString(text);
}

// The 32 lower-case hex digits of the body's 128-bit content hash, seeds 0.
EngineString BodyIdentity(const EngineString& body)
{
    uint64_t words[2] = {0, 0};
    SpookyHash::Hash128(body.data(), body.size(), &words[0], &words[1]);
    static const char kDigits[] = "0123456789abcdef";
    EngineString text;
    const auto* bytes = reinterpret_cast<const uint8_t*>(words);
    for (size_t i = 0; i < sizeof(words); ++i)
    {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}
} // namespace

bool IsArchivedBlockExpired(uint32_t creationTime, uint32_t archiveExpiry, uint32_t now)
{
    return creationTime - 1u < now && archiveExpiry - 1u < now - creationTime;
}

DataDispatcher::DataDispatcher(IRestClient& client) : m_Client(client), m_Clock(&SecondsSinceStartup)
{
    m_Downloader.SetListener(this);
}

bool DataDispatcher::Initialize(const EngineString& archiveFolder, char* readBuffer, size_t readBufferSize,
                                ICloudJobScheduler& scheduler)
{
    if (m_State.load() != kOff)
        return false;
    m_ReadBuffer = readBuffer;
    m_ReadBufferSize = readBufferSize;
    m_Scheduler = &scheduler;
    m_CurrentBlock.store(nullptr);
    m_ArchiveBlock.Reset();
    {
        std::lock_guard<std::mutex> lock(m_OpenBlockMutex);
        m_OpenBlockName.clear();
    }
    m_ArchiveFolder = archiveFolder;
    m_ArchiveBlock.rootFolder = archiveFolder;
    {
        std::lock_guard<std::mutex> lock(m_ClientMutex);
        m_Client.SetDownloader(&m_Downloader);
    }
    m_State.store(kReady);
    return true;
}

bool DataDispatcher::Shutdown()
{
    if (m_State.load() == kOff)
        return false;
    m_State.store(kOff);
    m_Scheduler = nullptr;
    return true;
}

bool DataDispatcher::Start(const DispatchConfig& config)
{
    const State state = m_State.load();
    if (state == kOff)
        return false;
    if (state == kRunning)
        return true;
    m_Config = &config;
    {
        std::lock_guard<std::mutex> lock(m_ClientMutex);
        m_Client.SetRequestHeader(EngineString("Accept"), EngineString("*/*"));
        m_Client.SetRequestHeader(EngineString("Content-Type"), EngineString("application/json"));
    }
    m_State.store(kRunning);
    if (m_CurrentBlock.load() == nullptr)
        Schedule(&DataDispatcher::DispatchNextJob);
    return true;
}

bool DataDispatcher::Pause()
{
    State expected = kRunning;
    return m_State.compare_exchange_strong(expected, kReady);
}

void DataDispatcher::ReplaceRequestHeaders(const RestHeaderMap& headers)
{
    std::lock_guard<std::mutex> lock(m_ClientMutex);
    m_Client.GetRequestHeaders() = headers;
}

void DataDispatcher::ScheduleDispatchNext()
{
    if (m_State.load() != kOff)
        Schedule(&DataDispatcher::DispatchNextJob);
}

uint32_t DataDispatcher::CurrentRetryDelay() const
{
    if (m_Config == nullptr || m_Config->retryDelays.empty())
        return kDefaultRetryDelay;
    return static_cast<uint32_t>(m_Config->retryDelays[m_RetryIndex]);
}

void DataDispatcher::ResetRetryDelay()
{
    m_RetryIndex = 0;
    if (m_Wait.load() != 0)
        m_Wait.store(CurrentRetryDelay());
}

void DataDispatcher::StartWait(uint32_t seconds)
{
    m_WaitStart.store(m_Clock());
    m_Wait.store(seconds);
}

bool DataDispatcher::Schedule(void (*job)(void*))
{
    ICloudJobScheduler* scheduler = m_Scheduler;
    return scheduler != nullptr && scheduler->ScheduleJob(job, this);
}

void DataDispatcher::Update()
{
    if (m_State.load() != kRunning)
        return;
    {
        std::lock_guard<std::mutex> lock(m_ClientMutex);
        if (m_Client.RequiresPolling())
            m_Client.Poll();
    }
    const uint32_t wait = m_Wait.load();
    if (wait == 0)
        return;
    const int32_t elapsed = static_cast<int32_t>(m_Clock() - m_WaitStart.load());
    if (elapsed >= 0 && static_cast<uint32_t>(elapsed) >= wait)
    {
        m_Wait.store(0);
        Schedule(&DataDispatcher::RetryRequestJob);
    }
}

// Reached from the client's Poll, under the client lock Update holds.
void DataDispatcher::OnRestDownloaderDone(RestDownloader& downloader)
{
    if (m_State.load() != kRunning)
        return;
    const int32_t status = m_Client.GetResponseCode();
    if (downloader.IsFailed() && (status < 400 || status > 499))
    {
        if (m_Config != nullptr && m_RetryIndex + 1 < m_Config->retryDelays.size())
            ++m_RetryIndex;
        StartWait(CurrentRetryDelay());
        return;
    }
    m_Wait.store(0);
    m_RetryIndex = 0;
    Schedule(&DataDispatcher::RequestDoneJob);
}

void DataDispatcher::OnDataBlockOpened(DataBlock& block)
{
    std::lock_guard<std::mutex> lock(m_OpenBlockMutex);
    m_OpenBlockName = block.folderName;
}

void DataDispatcher::OnDataBlockClosed(DataBlock& block)
{
    {
        std::lock_guard<std::mutex> lock(m_OpenBlockMutex);
        m_OpenBlockName.clear();
    }
    std::lock_guard<std::mutex> lock(m_TakeMutex);
    if (m_Idle.load())
        TakeBlock(block);
}

void DataDispatcher::DispatchNextJob(void* self)
{
    static_cast<DataDispatcher*>(self)->DispatchNext();
}

void DataDispatcher::RequestDoneJob(void* self)
{
    static_cast<DataDispatcher*>(self)->RequestDone();
}

void DataDispatcher::RetryRequestJob(void* self)
{
    static_cast<DataDispatcher*>(self)->RetryRequest();
}

void DataDispatcher::DispatchNext()
{
    std::lock_guard<std::mutex> lock(m_TakeMutex);
    while (m_CurrentBlock.load() == nullptr)
    {
        DataBlock* found = m_State.load() == kRunning ? FindArchivedBlock() : nullptr;
        if (found == nullptr)
        {
            m_Idle.store(true);
            m_ContinuousCount = 0;
            return;
        }
        TakeBlock(*found);
    }
}

void DataDispatcher::LetBlockGo(DataBlock& block)
{
    block.Reset();
    m_CurrentBlock.store(nullptr);
    m_Idle.store(true);
}

bool DataDispatcher::TakeBlock(DataBlock& block)
{
    if (m_State.load() != kRunning)
        return false;
    m_Idle.store(false);
    block.inUse = true;
    block.heldByDispatcher = true;
    m_CurrentBlock.store(&block);
    if (SendNextBatch(block) != 0)
        return true;
    static_cast<void>(block.DeleteFolder(block.folderName));
    LetBlockGo(block);
    return false;
}

size_t DataDispatcher::SendNextBatch(DataBlock& block)
{
    const DispatchConfig& config = *m_Config;
    for (;;)
    {
        size_t count = block.events.size();
        if (config.maxEventsPerRequest != 0 && count > config.maxEventsPerRequest)
            count = config.maxEventsPerRequest;
        m_SentCount = count;
        if (count == 0)
            return 0;
        const int32_t format =
            block.formatString.empty() ? config.format : static_cast<int32_t>(std::atol(block.formatString.c_str()));

        std::lock_guard<std::mutex> lock(m_ClientMutex);
        if (format == DispatchConfig::kSingleEvent)
        {
            const size_t bar = block.formatString.find('|');
            const bool hasUrl = bar != EngineString::npos && bar + 1 < block.formatString.size();
            m_Client.SetUrl(hasUrl ? block.formatString.substr(bar + 1) : block.formatString);
            m_Body = block.events.front()->text;
            m_SentCount = 1;
            m_InvalidCount = 0;
        }
        else
        {
            const bool envelope = format == DispatchConfig::kJsonEnvelope;
            m_Client.SetUrl(envelope ? config.jsonEventsUrl : config.lineEventsUrl);
            const DispatchBodyCounts counts = envelope ? WriteJsonEnvelope(block, count, config, m_Body)
                                                       : WriteLineBody(block, count, config, m_Body);
            m_SentCount = counts.written;
            m_InvalidCount = counts.skipped;
            if (counts.skipped == count)
            {
                block.RemoveFirstEvents(count);
                continue;
            }
        }
        SetRequestHeaders();
        ++m_ContinuousCount;
        if (config.maxContinuousRequests != 0 && m_ContinuousCount > config.maxContinuousRequests &&
            config.continuousWait != 0)
        {
            m_ContinuousCount = 1;
            StartWait(config.continuousWait);
        }
        else
        {
            SendRequest();
        }
        return m_SentCount;
    }
}

// Under the client lock.
void DataDispatcher::SetRequestHeaders()
{
    m_RetryCount = 0;
    m_Client.SetRequestHeader(EngineString("event_count"), UnsignedText(m_SentCount));
    m_Client.SetBody(m_Body.data(), static_cast<uint32_t>(m_Body.size()));
    m_Client.SetRequestHeader(EngineString("data_block_id"), BodyIdentity(m_Body));
    m_Client.SetRequestHeader(EngineString("expired_session_dropped"), UnsignedText(m_ExpiredDropped));
    m_ExpiredDropped = 0;
}

// Under the client lock.
void DataDispatcher::SendRequest()
{
    ++m_RetryCount;
    m_Client.SetRequestHeader(EngineString("data_retry_count"), UnsignedText(m_RetryCount));
    m_Client.SetRequestHeader(EngineString("continuous_request"), UnsignedText(m_ContinuousCount));
    static_cast<void>(m_Client.Post());
}

void DataDispatcher::RetryRequest()
{
    DataBlock* block = m_CurrentBlock.load();
    if (block == nullptr || m_State.load() != kRunning)
        return;
    if (IsArchivedBlockExpired(block->creationTime, m_Config->archiveExpiry, static_cast<uint32_t>(std::time(nullptr))))
    {
        ++m_ExpiredDropped;
        if (FinishBlock(*block, true))
            DispatchNext();
        return;
    }
    std::lock_guard<std::mutex> lock(m_ClientMutex);
    SendRequest();
}

void DataDispatcher::RequestDone()
{
    DataBlock* block = m_CurrentBlock.load();
    if (block != nullptr)
    {
        block->RemoveFirstEvents(m_SentCount + m_InvalidCount);
        if (m_State.load() != kRunning)
        {
            StopWithBlock(*block);
            return;
        }
        if (SendNextBatch(*block) != 0 || !FinishBlock(*block, true))
            return;
    }
    DispatchNext();
}

bool DataDispatcher::FinishBlock(DataBlock& block, bool report)
{
    if (!block.DeleteFolder(block.folderName) && report)
    {
        block.MarkForDeletion(block.folderName);
        ReportDeleteFailed(block);
        return false;
    }
    LetBlockGo(block);
    return true;
}

void DataDispatcher::StopWithBlock(DataBlock& block)
{
    if (!block.dirty)
        return;
    if (block.events.empty())
        static_cast<void>(block.DeleteFolder(block.folderName));
    else
        static_cast<void>(block.SaveEvents());
    LetBlockGo(block);
}

void DataDispatcher::ReportDeleteFailed(DataBlock& block)
{
    m_FailedFolders.insert(block.folderName);
    m_InvalidCount = 0;
    std::lock_guard<std::mutex> lock(m_ClientMutex);
    m_Client.SetUrl(m_Config->jsonEventsUrl);
    WriteDeleteFailedBody(block, m_ArchiveFolder, *m_Config, m_Body);
    m_SentCount = 1;
    LetBlockGo(block);
    SetRequestHeaders();
    SendRequest();
}

DataBlock* DataDispatcher::FindArchivedBlock()
{
    EngineString openBlock;
    {
        std::lock_guard<std::mutex> lock(m_OpenBlockMutex);
        openBlock = m_OpenBlockName;
    }
    for (int walk = 0; walk < 2; ++walk)
    {
        const std::vector<EngineString> names = ListArchivedBlocks(m_ArchiveFolder);
        if (names.empty())
            return nullptr;
        for (const EngineString& name : names)
        {
            if (name == openBlock)
                return nullptr;
            const bool failedBefore = m_FailedFolders.count(name) != 0;
            if (!failedBefore)
            {
                const uint32_t creationTime = static_cast<uint32_t>(std::strtoull(name.c_str(), nullptr, 10) / 100000);
                if (IsArchivedBlockExpired(creationTime, m_Config->archiveExpiry,
                                           static_cast<uint32_t>(std::time(nullptr))))
                    ++m_ExpiredDropped;
                else if (!m_ArchiveBlock.IsMarkedForDeletion(name) &&
                         m_ArchiveBlock.Load(name, m_ReadBuffer, m_ReadBufferSize))
                    return &m_ArchiveBlock;
            }
            if (m_ArchiveBlock.DeleteFolder(name))
            {
                if (failedBefore)
                    m_FailedFolders.erase(name);
            }
            else
            {
                m_FailedFolders.insert(name);
            }
        }
    }
    return nullptr;
}
} // namespace VantoEngine::Analytics

#include "scan_device_search.h"

namespace tapetra {

ScanDeviceSearch::ScanDeviceSearch(Lister lister, QObject* parent) : QObject(parent), lister_(std::move(lister)) {}

ScanDeviceSearch::~ScanDeviceSearch()
{
    if (worker_.joinable())
        worker_.join();
}

void ScanDeviceSearch::Start()
{
    if (running_)
        return;
    // The previous worker has reported and is ending or gone.
    if (worker_.joinable())
        worker_.join();
    devices_.clear();
    error_.clear();
    running_ = true;
    worker_ = std::thread([this] {
        devices_ = lister_(&error_);
        running_ = false;
        emit finished();
    });
}

} // namespace tapetra

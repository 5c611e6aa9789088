// libcurl's process-wide set-up, run once before the first transfer of any network service.
#pragma once

namespace engine::network {
void ensureCurlGlobal();
}

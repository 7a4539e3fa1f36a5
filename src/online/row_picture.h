#pragma once
// The picture of one row of a ranked list: downloaded from the address the list names and shown
// as its lower-left corner, unscaled.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/coroutine.h"
#include "engine/handle.h"
#include "engine/texture.h"
#include "engine/ui/image.h"

namespace zelvaro {

/// One picture slot per row of the list shown; empty until the row's picture arrives.
using AvatarCache = std::vector<std::shared_ptr<engine::Picture>>;

class RowPicture {
public:
    static constexpr int kCutSize = 128;
    static constexpr float kPollStep = 0.1f;

    /// A task of the list's owner: fetches `address` and, if a picture arrives while the row's
    /// image still exists, keeps it in `cache[slot]` and shows it on `avatar`. Otherwise the
    /// row keeps its template picture. No bound of its own (the network time-out applies).
    static engine::Task Load(std::string address, engine::Handle<engine::ui::Image> avatar,
                             std::shared_ptr<AvatarCache> cache, std::size_t slot);
    /// What a row shows of a picture: its lower-left corner, at most 128 x 128 pixels, pivot (0, 0).
    static std::shared_ptr<engine::Picture> RowSprite(const std::shared_ptr<engine::Texture>& texture);
};

}  // namespace zelvaro

/// A node that fills a given size with repeated copies of one picture, the last row and column cut to
/// fit; the world's bands are made of it.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

/// Tiles laid left to right and bottom to top from the node's lower-left corner.
class TileSprite : public engine::Node {
public:
    /// Fills `size` with the picture of a file; null when the file cannot be read.
    static engine::RefPtr<TileSprite> create(const std::string& file, const engine::Size& size);
    /// Fills `size` with what a sprite shows (its frame).
    static engine::RefPtr<TileSprite> create(engine::Sprite* sprite, const engine::Size& size);
    static engine::RefPtr<TileSprite> createWithTexture2D(engine::Texture2D* texture,
                                                          const engine::Size& size);
    /// Fills `width` at the picture's own height.
    static engine::RefPtr<TileSprite> create(const std::string& file, float width);
    static engine::RefPtr<TileSprite> createWithTexture2D(engine::Texture2D* texture, float width);

    bool initWithFrame(engine::SpriteFrame* frame, const engine::Size& size);
    /// Drops every tile and fills `size` with another picture; false (tiles kept) when it cannot be read.
    bool changeStencil(const std::string& file, const engine::Size& size);
    /// Tints every tile; the node's own colour stays.
    void setColor(const engine::Color3B& color) override;

    const std::vector<engine::RefPtr<engine::Sprite>>& getTiles() const { return tiles_; }
    const char* getDescription() const override { return "TileSprite"; }

private:
    void removeTiles();
    void layTiles(engine::SpriteFrame* frame, const engine::Size& size);

    std::vector<engine::RefPtr<engine::Sprite>> tiles_;
};

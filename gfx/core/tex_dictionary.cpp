/*
 * Keeps textures in ordered lists, with a back pointer from each texture to its list, plus one
 * process-wide current dictionary that this file does not own. AddTexture and
 * RemoveTextureFromDictionary keep the list and the back pointer in step, and DestroyTexture calls
 * the removal when a texture is freed. Destroying a dictionary releases one reference to each
 * texture it holds.
 */
#include <algorithm>
#include <cctype>
#include <vector>

#include "gfx/core/extension.h"
#include "gfx/core/texture.h"

namespace gfx {

namespace {

TexDictionary* g_current = nullptr;

bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // Both strings must end together: "Road" matches "ROAD" but not "ROAD1".
    return *a == *b;
}

}  // namespace

TexDictionary* CreateTexDictionary() { return NewObject<TexDictionary>(ObjectKind::TexDictionary); }

void DestroyTexDictionary(TexDictionary* dictionary) {
    if (!dictionary) return;
    if (g_current == dictionary) g_current = nullptr;
    std::vector<Texture*> textures;
    // The list is taken out and each back pointer cleared before DestroyTexture runs, so its
    // removal step finds nothing to erase from the list being walked; a texture with other
    // references survives with no dictionary.
    textures.swap(dictionary->textures);
    for (Texture* texture : textures) {
        texture->dictionary = nullptr;
        DestroyTexture(texture);
    }
    DeleteObject(ObjectKind::TexDictionary, dictionary);
}

Texture* AddTexture(TexDictionary* dictionary, Texture* texture) {
    if (!dictionary || !texture) return nullptr;
    // Removing first means adding a texture to its own dictionary moves it to the end instead of
    // listing it twice.
    RemoveTextureFromDictionary(texture);
    dictionary->textures.push_back(texture);
    texture->dictionary = dictionary;
    return texture;
}

void RemoveTextureFromDictionary(Texture* texture) {
    if (!texture || !texture->dictionary) return;
    std::erase(texture->dictionary->textures, texture);
    texture->dictionary = nullptr;
}

Texture* FindNamedTexture(TexDictionary* dictionary, const char* name) {
    if (!dictionary || !name) return nullptr;
    for (Texture* texture : dictionary->textures)
        if (SameName(texture->name, name)) return texture;
    return nullptr;
}

TexDictionary* ForAllTextures(TexDictionary* dictionary, Texture* (*callback)(Texture* texture, void* data),
                              void* data) {
    if (!dictionary || !callback) return nullptr;
    // A callback may destroy textures: each is visited only while it is
    // still in the dictionary.
    std::vector<Texture*> textures = dictionary->textures;
    for (Texture* texture : textures) {
        const std::vector<Texture*>& now = dictionary->textures;
        if (std::find(now.begin(), now.end(), texture) == now.end()) continue;
        if (!callback(texture, data)) break;
    }
    return dictionary;
}

TexDictionary* SetCurrentTexDictionary(TexDictionary* dictionary) {
    g_current = dictionary;
    return dictionary;
}

TexDictionary* GetCurrentTexDictionary() { return g_current; }

}  // namespace gfx

/*
 * Drives a player figure's look: its number text, recoloured material, animations, throw effect
 * and emotion bubble. Start makes a private material copy, then writes the number and colours and
 * attaches the bubble; later calls change one part at a time. Linked scene objects are tested
 * before use, so a figure lacking one skips just that part.
 */
#include "actors/Player.h"

#include <string>

#include "actors/LookAtObject.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace game {

// Looked up on first use, so it works before Start has run. A failed search leaves the reference
// empty and is repeated on the next call.
game::LookAtObject* Player::LookAtObject() {
    if (!_lookAtObject) _lookAtObject = GetSceneObject().GetComponentInChildren<game::LookAtObject>(true);
    return _lookAtObject.Get();
}

// CacheMaterials has to come before ApplyColors, which returns at once while there is no material
// copy.
void Player::Start() {
    CacheMaterials();
    ApplyNumber();
    ApplyColors(false);
    _emotionPanel.Attach(*this, emotionPanelTransform.Get());
}

// The state flag is set even when there is no animator to trigger.
void Player::PlayWinAnimation() {
    IsWinState = true;
    if (engine::Animator* a = playerAnimator.Get()) a->SetTrigger(WIN_ANIMATION_TRIGGER);
}

void Player::PlayFallAnimation() {
    IsWinState = false;
    if (engine::Animator* a = playerAnimator.Get()) a->SetTrigger(FALL_ANIMATION_TRIGGER);
}

void Player::PlayThrowEffect() {
    engine::ParticleSystem* effect = throwEffect.Get();
    if (!effect) return;
    // An effect still running from the previous throw is stopped first, so that Play begins it
    // anew.
    if (effect->IsPlaying()) effect->Stop();
    effect->Play();
}

void Player::SetNumber(int value) {
    number = value;
    ApplyNumber();
}

void Player::SetEmotion(const EmotionIcon* icon) { _emotionPanel.SetEmotion(icon); }

void Player::CacheMaterials() {
    if (!useMaterialRemap) return;
    // Cloning keeps one player's colours from showing on others that name the same material. A
    // repeated call replaces the copy, and the renderer gets the new one only through ApplyColors.
    _playerMaterial = engine::MaterialLibrary::Get(playerMaterial)->Clone();
}

void Player::ApplyNumber() {
    engine::TextMesh* text = numberText.Get();
    if (!text) return;
    text->text = std::to_string(number);
    text->color = numberColor;
}

void Player::ApplyColors(bool isEditor) {
    if (!useMaterialRemap || !_playerMaterial) return;
    if (engine::SkinnedMeshRenderer* r = playerRenderer.Get()) {
        // Either way the figure wears the player's own copy; the editor path only avoids making
        // the renderer a copy of its own.
        if (isEditor)
            r->SetSharedMaterial(_playerMaterial);
        else
            r->SetMaterial(_playerMaterial);
    }
    // The colours go into the copy even without a renderer. After changing a colour field, call
    // ApplyColors again, as the fields are read only here.
    _playerMaterial->SetColor(SKIN_COLOR_ID, skinColor);
    _playerMaterial->SetColor(HELMET_COLOR_ID, helmetColor);
    _playerMaterial->SetColor(SHIRT_COLOR_ID, shirtColor);
    _playerMaterial->SetColor(LEGS_COLOR_ID, legsColor);
}

// Only set-up values are registered as fields; the win flag and the emotion times are running
// state and stay out.
void Player::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<Player>("Player")
        .Field("iconSprite", &Player::iconSprite)
        .Field("emotionPanelTransform", &Player::emotionPanelTransform)
        .Field("slot", &Player::slot)
        .Field("numberText", &Player::numberText)
        .Field("throwEffect", &Player::throwEffect)
        .Field("number", &Player::number)
        .Field("numberColor", &Player::numberColor)
        .Field("useMaterialRemap", &Player::useMaterialRemap)
        .Field("playerRenderer", &Player::playerRenderer)
        .Field("playerAnimator", &Player::playerAnimator)
        .Field("playerMaterial", &Player::playerMaterial)
        .Field("skinColor", &Player::skinColor)
        .Field("helmetColor", &Player::helmetColor)
        .Field("shirtColor", &Player::shirtColor)
        .Field("legsColor", &Player::legsColor)
        .Operation("PlayWinAnimation", &Player::PlayWinAnimation)
        .Operation("PlayFallAnimation", &Player::PlayFallAnimation)
        .Operation("PlayThrowEffect", &Player::PlayThrowEffect)
        .Operation("SetNumber", &Player::SetNumber);
}

}  // namespace game

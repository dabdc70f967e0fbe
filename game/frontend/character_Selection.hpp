#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/Singleton.hpp"

namespace spn {
class AudioSource;
class Routine;
class Text;
}  // namespace spn

namespace spn::game {

class Lock_Data;

// The avatar selection: a tap on an avatar in the 3D set picks it (stored under "Player"),
// lights it and dims the other, and offers Select when it is unlocked or Buy with its price
// when it is locked. Buying spends cash ("reward") and unlocks the avatar for good; without
// enough cash a notice shows and nothing changes. Select opens the level selection, Back the
// main menu.
class character_Selection final : public Component, public Singleton<character_Selection> {
public:
    std::vector<Ref<GameObject>> Players;  // [0] male, [1] female
    std::vector<Ref<GameObject>> Renders_Male;
    std::vector<Ref<GameObject>> Renders_Female;
    Ref<GameObject> Select_Btn;
    Ref<GameObject> Buy_Btn;
    Ref<GameObject> Purchase_Price;
    Ref<GameObject> No_Coins;
    Ref<GameObject> loading;
    Ref<GameObject> Name_Bar;
    Ref<AudioSource> ButtonSound;
    Ref<Text> Coins;

    void Awake() override { StoreInstance(this); }
    void Start() override;
    void Update() override;

    void Update_Coins();
    static void Fade(const std::vector<Ref<GameObject>>& renderers, int Layer_Index);
    void Unlock_Checker(int index);
    void Purchase();
    void Select_Player();
    void Back();
    void Rate_Us();
    void LoadNewScene(const std::string& sceneName);

private:
    Lock_Data* LockOf(int index) const;
    GameObject* PriceText() const;
    void Click();
    Routine Loading(std::string sceneName);
};

}  // namespace spn::game

// The level controller's set-up of a level's order and customer.
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "flow/Customer.h"
#include "flow/GameController.h"
#include "flow/OrderDrawing.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/tween/Tweens.h"
#include "ui/UiController.h"

namespace sundae {

// Draw only appends, so m_currentOrder must be empty on entry; otherwise old entries would stay in
// front of the new ones. The same list is then handed to the player's progress.
void GameController::SetupOrders() {
  PlayerData& progress = *m_dataManager->PlayerData();
  OrderDrawing::Draw(world().random(), progress, m_dataManager->UnlockChartData(), *m_currentOrder);
  progress.SetOrder(m_currentOrder);
}

// A coroutine that suspends once, for the walk. The order is read only after that, so SetupOrders
// must have filled it by then.
Routine GameController::SetupCustomers() {
  if (m_customers.empty()) {
    Log::Error("GameController: the scene has no customers");
    co_return;
  }
  for (auto& c : m_customers)
    if (c) c->gameObject()->SetActive(false);

  // A replay brings back the customer and cloth of the level it repeats; the draws are made
  // in any case.
  const int drawn = world().random().Range(0, static_cast<int>(m_customers.size()));
  const bool replay = m_dataManager->ReloadLevel();
  int index = drawn;
  if (replay) {
    index = m_dataManager->CustomerIndex();
    // With three customers, 0 to 2 pass; -1 or 3 falls back to the drawn index, and the stored
    // index stays as it was.
    if (index < 0 || static_cast<size_t>(index) >= m_customers.size()) {
      Log::Error("GameController: the replayed customer " + std::to_string(index) + " is not in the scene; customer " +
                 std::to_string(drawn) + " comes instead");
      index = drawn;
    }
  } else {
    m_dataManager->SetCustomerIndex(drawn);
  }
  m_customer = m_customers[static_cast<size_t>(index)];
  // An empty slot ends the set-up here, with the customers hidden and no order shown.
  if (!m_customer) co_return;
  Customer& customer = *m_customer;

  if (replay) {
    customer.Show(m_dataManager->CustomerCloth());
  } else {
    // The value Show returns is what a replay passes back to it.
    m_dataManager->SetCustomerCloth(customer.Show(-1));
  }

  // Walk one step ahead.
  GameObject& body = *customer.gameObject();
  const Transform& t = body.transform();
  world().Service<Tweens>().Move(body, t.position() + t.forward(), kCustomerWalkTime);
  Ref<Animator> animator = customer.BodyAnimator();
  if (animator) animator->SetBool("Walk", true);

  // Same length as the move, so the walk animation stops when the step ends.
  co_await WaitSeconds(kCustomerWalkTime);

  if (animator) animator->SetBool("Walk", false);
  m_ui->ShowCustomerOrder(*m_currentOrder, customer.OrdersParent(), customer.OrdersParentBg());
}

}  // namespace sundae

# IDE folders for the flat Classes/ directory: one source group per area, the same areas and files as
# Classes/README.md. A file named here that does not exist is skipped; a source file in this directory
# that no group names is reported at configure time (a status line, not an error).

set_property(GLOBAL PROPERTY ZV_GROUPED_CLASSES_FILES "")

# zv_classes_source_group(<group name> <file> ...): files relative to this directory.
function(zv_classes_source_group group)
  set(present "")
  foreach(name IN LISTS ARGN)
    set(path "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}")
    if(EXISTS "${path}")
      list(APPEND present "${path}")
    endif()
  endforeach()
  if(present)
    source_group("${group}" FILES ${present})
    set_property(GLOBAL APPEND PROPERTY ZV_GROUPED_CLASSES_FILES ${present})
  endif()
endfunction()

zv_classes_source_group("Card table"
  CardsLayer.h CardsLayer.cpp
  CardTable.h CardTable.cpp
  CardTableHUD.h CardTableHUD.cpp
  CardTypes.h
  BGLayer.h BGLayer.cpp
  Card.h Card.cpp
  Pile.h Pile.cpp
  CardsController.h CardsController.cpp
  Move.h Move.cpp
  FSM.h FSM.cpp
  FSMStates.h FSMStates.cpp
  DualFacesSprite.h DualFacesSprite.cpp
  CustomShadersManager.h CustomShadersManager.cpp)

zv_classes_source_group("Hints"
  HintManager.h HintManager.cpp
  HintStep.h
  HintLayer.h HintLayer.cpp
  HintRectangle.h HintRectangle.cpp)

zv_classes_source_group("HUD and in-game windows"
  UILayer.h UILayer.cpp
  HUDComponents.h HUDComponents.cpp
  MapUIHUDUp.h MapUIHUDUp.cpp
  MapUIHUDUpButton.h MapUIHUDUpButton.cpp
  MapUIHUDDown.h MapUIHUDDown.cpp
  OverviewLayer.h OverviewLayer.cpp
  WithoutGreenTable.h WithoutGreenTable.cpp
  WithoutGreenCell.h WithoutGreenCell.cpp
  UIGameSetting.h UIGameSetting.cpp
  GameSettingWindow.h GameSettingWindow.cpp
  QuestionWindow.h QuestionWindow.cpp
  ExitWindow.h ExitWindow.cpp
  ConfirmExitWindow.h ConfirmExitWindow.cpp
  AutoCompleteWindow.h AutoCompleteWindow.cpp
  NoUsefulMovesWindow.h NoUsefulMovesWindow.cpp
  SettlementWindow.h SettlementWindow.cpp
  DesertChangeOasisWindow.h DesertChangeOasisWindow.cpp)

zv_classes_source_group("Tutorials"
  TutorialManager.h TutorialManager.cpp
  TutorialConfig.h
  TutorialStep.h
  OpenArea.h
  TutorialScreen.h TutorialScreen.cpp
  TutorialLayer.h TutorialLayer.cpp
  TutorialPopupWindow.h TutorialPopupWindow.cpp
  How2PlayWindow.h How2PlayWindow.cpp)

zv_classes_source_group("Map and worlds"
  MapLayer.h MapLayer.cpp
  MapScreen.h MapScreen.cpp
  MapHUD.h MapHUD.cpp
  MapLevelButton.h MapLevelButton.cpp
  MapLevelWindow.h MapLevelWindow.cpp
  AppExitConfirmWindow.h AppExitConfirmWindow.cpp
  BaseWorld.h BaseWorld.cpp
  NormalWorld.h NormalWorld.cpp
  WorldFactory.h WorldFactory.cpp
  WorldManager.h WorldManager.cpp
  LevelManager.h LevelManager.cpp
  CustomTMXTiledMap.h CustomTMXTiledMap.cpp
  TileSprite.h TileSprite.cpp)

zv_classes_source_group("Lives and gold"
  UserInfoManager.h UserInfoManager.cpp
  EnergySystemManager.h EnergySystemManager.cpp
  EnergySystemTimerNode.h EnergySystemTimerNode.cpp
  LifeFullWindow.h LifeFullWindow.cpp
  LifeNotFullWindow.h LifeNotFullWindow.cpp
  LifeInsufficientWindow.h LifeInsufficientWindow.cpp
  LifeWindow.h LifeWindow.cpp
  RefillLivesButton.h RefillLivesButton.cpp
  RewardData.h
  RewardWindow.h RewardWindow.cpp
  MaskLayer.h MaskLayer.cpp
  NoConnectionWindow.h NoConnectionWindow.cpp)

zv_classes_source_group("Purchases and sharing"
  PurchaseData.h PurchaseData.cpp
  InAppPurchaseManager.h InAppPurchaseManager.cpp
  BIInAppPurchaseModel.h BIInAppPurchaseModel.cpp
  InAppPurchaseWindow.h InAppPurchaseWindow.cpp
  PurchaseProductWindowItem.h PurchaseProductWindowItem.cpp
  UIPurchaseResultBaseWindow.h UIPurchaseResultBaseWindow.cpp
  FacebookSDK.h FacebookSDK.cpp
  FacebookShareManager.h FacebookShareManager.cpp
  FbShareGameOverWindow.h FbShareGameOverWindow.cpp
  FbShareNoMoeLifes.h FbShareNoMoeLifes.cpp)

zv_classes_source_group("Server messaging"
  QelSerDes_STL.h QelSerDes_STL.cpp
  QelSerDes_STLMessageHeader.h QelSerDes_STLMessageHeader.cpp
  RidazoredIvuRecords.h RidazoredIvuRecords.cpp
  RidazoredIvu.h RidazoredIvu.cpp
  NetworkManager.h NetworkManager.cpp
  InAppEventManager.h InAppEventManager.cpp
  BIActionModel.h BIActionModel.cpp
  ShareBIManager.h ShareBIManager.cpp)

zv_classes_source_group("Host bridge"
  HostInterface.h HostInterface.cpp
  DeviceInfo.h DeviceInfo.cpp
  PlatformInterface.h PlatformInterface.cpp
  MobileDevice.h MobileDevice.cpp
  PlatformInterfacePurchase.h PlatformInterfacePurchase.cpp)

zv_classes_source_group("Storage and settings"
  DBUtils.h DBUtils.cpp
  SecureMapStorageUtils.h SecureMapStorageUtils.cpp
  GameConfigManager.h GameConfigManager.cpp
  CDNUrls.h CDNUrls.cpp
  DeploymentSettings.h DeploymentSettings.cpp
  BuildSettings.h.in)

zv_classes_source_group("Texts and content"
  LocaleManager.h LocaleManager.cpp
  ParseDataManager.h ParseDataManager.cpp
  StringUtils.h StringUtils.cpp
  MD5.h MD5.cpp
  CDNDataManager.h CDNDataManager.cpp
  ConfigNormalManager.h ConfigNormalManager.cpp
  ConfigActivityManager.h ConfigActivityManager.cpp
  ConfigImportantManager.h ConfigImportantManager.cpp
  ResourceStreamManager.h ResourceStreamManager.cpp
  ResourceLoadDescriptor.h ResourceLoadDescriptor.cpp
  UpdateManager.h UpdateManager.cpp
  UpdateWindow.h UpdateWindow.cpp)

zv_classes_source_group("Rating and profile"
  GameLeadToEvaluation.h GameLeadToEvaluation.cpp
  UserInfoWindow.h UserInfoWindow.cpp
  UIMapComment.h UIMapComment.cpp
  MapCommentWindow.h MapCommentWindow.cpp
  UIGameCenterEntrance.h UIGameCenterEntrance.cpp)

zv_classes_source_group("UI toolkit"
  UIBaseWindow.h UIBaseWindow.cpp
  UIComponentProtocol.h
  UIGo2ParentBase.h UIGo2ParentBase.cpp
  UIComponentButton.h UIComponentButton.cpp
  TintButton.h TintButton.cpp
  DualFacesButton.h DualFacesButton.cpp
  UIExpandButton.h UIExpandButton.cpp
  PopupMessage.h PopupMessage.cpp
  PromptPopupWindow.h PromptPopupWindow.cpp
  WindowOpener.h WindowOpener.cpp
  GameWindowOpener.h GameWindowOpener.cpp
  PressableButton.h PressableButton.cpp
  MyEaseElasticOut.h MyEaseElasticOut.cpp
  ParabolicMoveTo.h ParabolicMoveTo.cpp
  XAxisVariantDampedVibrationAction.h XAxisVariantDampedVibrationAction.cpp
  WordsPlayAction.h WordsPlayAction.cpp)

zv_classes_source_group("Shell, start-up and sound"
  AppDelegate.h AppDelegate.cpp
  GlobalManager.h GlobalManager.cpp
  GameLoadingScene.h GameLoadingScene.cpp
  LoadingLayer.h LoadingLayer.cpp
  GamePlayScene.h GamePlayScene.cpp
  MonitorKeyBackLayer.h MonitorKeyBackLayer.cpp
  AudioManager.h AudioManager.cpp
  AudioCues.h
  GameAuxiliary.h GameAuxiliary.cpp
  SingletonTemplate.h)

# Every source file of this directory should sit in one of the groups above.
file(GLOB zv_classes_all_sources CONFIGURE_DEPENDS LIST_DIRECTORIES false
  "${CMAKE_CURRENT_LIST_DIR}/*.h" "${CMAKE_CURRENT_LIST_DIR}/*.hpp" "${CMAKE_CURRENT_LIST_DIR}/*.inl"
  "${CMAKE_CURRENT_LIST_DIR}/*.cpp" "${CMAKE_CURRENT_LIST_DIR}/*.c" "${CMAKE_CURRENT_LIST_DIR}/*.in")
get_property(zv_classes_grouped GLOBAL PROPERTY ZV_GROUPED_CLASSES_FILES)
foreach(zv_classes_file IN LISTS zv_classes_all_sources)
  if(NOT zv_classes_file IN_LIST zv_classes_grouped)
    file(RELATIVE_PATH zv_classes_rel "${CMAKE_CURRENT_LIST_DIR}" "${zv_classes_file}")
    message(STATUS "Classes/${zv_classes_rel} is in no source group (add it to Classes/SourceGroups.cmake and Classes/README.md)")
  endif()
endforeach()
unset(zv_classes_all_sources)
unset(zv_classes_grouped)
unset(zv_classes_file)
unset(zv_classes_rel)

/*
 * Holds the text table in memory as nested structs: one struct per fixed JSON section, one member
 * per entry, and in each member a title and text for the languages the table supplies. The loader
 * does not know the members by name. It walks the pairs from Entries(), finds each name in the
 * JSON and writes through the pointer, so a member left out of that list is not filled. Code that
 * needs a string passes the member to a lookup of SystemTextManager, which picks the language.
 */
#pragma once
// The sections of the system-text table, one member per entry, in table order.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/core/SystemTextTypes.h"

namespace systemtext {

// The pointers from Entries() aim into this object, so use them at once, as ReadSection does, and
// do not keep them once the object may be gone.
struct SystemTextItem_Help {
    // Title and text come from the same language. If that language has a text but no title, the
    // title lookup gives an empty string, not the English title.
    SystemLanguage story;
    SystemLanguage storyGauge;
    SystemLanguage affection;
    SystemLanguage gem;
    SystemLanguage useOfMaterials;
    SystemLanguage dataTransfer;
    SystemLanguage compatibleTerminal;
    // Not linked to compatibleTerminal: the fallback moves between the languages of one entry, so
    // if this entry is missing its text is empty even when the other is filled.
    SystemLanguage compatibleTerminal_ios;
    SystemLanguage inquire;
    // ShowPrivacyPolicy passes this text to SplitPrivacyPolicy, so its length in the picked
    // language decides whether the second text element is needed.
    SystemLanguage privacyPolicy;
    SystemLanguage termsOfService;
    SystemLanguage notationBasedOnFundSettlementLaw;
    SystemLanguage displayBasedOnSpecifiedCommercialTransactionsLaw;
    SystemLanguage displayBasedOnSpecifiedCommercialTransactionsLaw_ios;
    SystemLanguage credit;

    // Every entry with its name, for the loader.
    std::vector<std::pair<const char*, SystemLanguage*>> Entries();
};

// Read from the JSON section "faq". To add an entry, add the member, its pair in Entries() and the
// JSON object; without the pair the member stays empty and no warning is logged.
struct SystemTextItem_FAQ {
    SystemLanguage whatIsProblemShareHousedHouse;
    SystemLanguage aboutTheStory;
    SystemLanguage aboutMission;
    SystemLanguage aboutMindCheck;
    SystemLanguage aboutStressCheck;
    SystemLanguage aboutPoints;
    SystemLanguage aboutReliability;
    SystemLanguage aboutDiamond;
    SystemLanguage aboutHeart;
    SystemLanguage aboutMindHeartVoice;
    SystemLanguage aboutEvents;
    SystemLanguage aboutGacha;
    SystemLanguage aboutTrade;
    SystemLanguage aboutMinigame;

    // Every entry with its name, for the loader.
    std::vector<std::pair<const char*, SystemLanguage*>> Entries();
};

struct SystemTextItem_EventFAQ {
    SystemLanguage whatIsAnEvent;
    SystemLanguage aboutConsumptionOfDiamonds;
    // Separate from aboutMission in the FAQ section. Names need to be unique only within a
    // section, as the section is found first.
    SystemLanguage aboutMission;
    SystemLanguage aboutEventPoint;
    SystemLanguage aboutTheEventBenefit;

    // Every entry with its name, for the loader.
    std::vector<std::pair<const char*, SystemLanguage*>> Entries();
};

// A missing JSON entry costs one warning and leaves the member without languages, so a lookup on
// it gives an empty string rather than an error.
struct SystemTextItem_ETC {
    SystemLanguage appName;
    SystemLanguage mailerRequestTitle;
    SystemLanguage mailerRequestCAUTION;
    SystemLanguage startLanguageSelect;
    SystemLanguage cannotSelectLanguage;
    SystemLanguage dontDisplay;
    SystemLanguage useYourGems;
    SystemLanguage possessionDiamond;
    // Upper and lower case matter: the loader finds an entry only if the name in Entries() and the
    // JSON key match letter for letter.
    SystemLanguage LetsPurchaseGems;
    // Each entry falls back on its own. If this one has French and diaPurchaseText2 only English,
    // a French player gets one text in each language.
    SystemLanguage diaPurchaseText1;
    SystemLanguage diaPurchaseText2;
    SystemLanguage yourChoiceIncreased;
    SystemLanguage before;
    SystemLanguage now;
    SystemLanguage useYourGemsToEarnTheTrust;
    SystemLanguage buyGemsToEarnTheTrust;
    SystemLanguage useYourGemsToEarnTheAffection;
    SystemLanguage buyGemsToEarnTheAffection;
    SystemLanguage youCanDoItAsManyTimesAsYouLike;
    SystemLanguage thereIsCharacterNameLimit;
    SystemLanguage informationWillNotBeShared;
    SystemLanguage letsCreateTheNecessaryCodeForDateTakeover;
    SystemLanguage enterThePassword;
    SystemLanguage passwordSetAtCodeCreation;
    SystemLanguage pleaseInputUsingHalfWidthEnglishNumbersAndLetters;
    SystemLanguage pleaseInputPassword;
    SystemLanguage afterInputTheCodeIsCreatedAutomatically;
    SystemLanguage retypePassword;
    SystemLanguage pleaseSaveCarefullyWithScreenshotsAndMemosEtc;
    SystemLanguage ifYouTakeoverBetweenDifferentOSs;
    SystemLanguage whenTrasrferOfTheAbovePattern;
    SystemLanguage afterDownloadingTheGameOnTheDestinationTerminal;
    SystemLanguage enterYourDataTransferIDAndPassword;
    SystemLanguage currentPlayDataWillBeDeleted;
    SystemLanguage notes;
    SystemLanguage iDAndPASSAreWrong;
    // The 14 is only part of the name. The number a player reads is in the table text, once per
    // language, and must be kept in step there.
    SystemLanguage displayHistoryFor14Days;
    SystemLanguage youHaveUsedGemsToReplenish;
    SystemLanguage thereAreNoUnreceivedItems;
    SystemLanguage deletingTheCachedData;
    SystemLanguage nameChangeCompleted;
    SystemLanguage couldNotConnectToTheNetworkDoYouWantToReconnect;
    SystemLanguage timeIsOutOfOrder;
    SystemLanguage inPreparationPleaseTryAgainAfterAWhile;
    SystemLanguage skippingIsPossibleAfterTheNextTime;
    SystemLanguage timeSettingErrorPleaseRestartTheApplication;
    SystemLanguage networkConnectionIsRequiredForGameProgress;
    SystemLanguage pleaseInputUsingMoreThan8CharactersButLessThan12;
    SystemLanguage pleaseEnterTheSamePasswordInTheTwoFields;
    SystemLanguage youCanTakeOverAgainAfterHoursSinceTheLastTakeover;
    SystemLanguage purchaseIsCompletedTheItemHasArrivedAtTheMailBox;
    SystemLanguage doYouIncreaseYourAffectionWithGems;
    SystemLanguage theAffectionIncreased;
    SystemLanguage copyCompletedOnClipboard;
    SystemLanguage pleaseUseThisCodeOnADifferentTerminal;
    SystemLanguage youCanNotLogInBecauseItIsAHandedOverAccount;
    SystemLanguage itIsADifferentPasswordPleaseEnterTheCorrectPassword;
    SystemLanguage theAppHasANewVersion;
    SystemLanguage connecting;
    SystemLanguage errorOrCanceled;
    SystemLanguage theServerReplyCouldNotBeRead;
    SystemLanguage theServerReplyCouldNotBeReadDoYouWantToTryAgain;
    SystemLanguage theStoryGreetedTheEnding;
    SystemLanguage whenRereadingTheStoryFromTheBeginningOnlyAffectionIsReset;
    SystemLanguage itIsAMenuListTapToPage;
    SystemLanguage itIsProgressOfTheCurrentGame;
    SystemLanguage pleaseChooseTheNameYouWantToCallInTheStory;
    SystemLanguage youCanTakeOverGameDataToANewTerminal;
    SystemLanguage itIsAnExplanationOfCharactersThatAppear;
    SystemLanguage youCanReadBackTheStoryYouHaveFinishedReadingAsManyTimesAsYouLike;
    SystemLanguage youCanLookBackAtTheImageAcquiredWithHAPPYRouteAtAnyTime;
    SystemLanguage tapToReadTheDetailedDescriptionOfEachFunction;
    SystemLanguage youAreAbleToCheckThePrivacyPolicyAndTheUserPolicyHere;
    SystemLanguage pleaseReadThroughTheStoryAStoryTicketIsNecessaryToProceed;
    SystemLanguage getItemsByWatchingAds;
    SystemLanguage youCanChangeTheStoryYouEantToProceed;
    SystemLanguage listOfRecommendFreeGames;
    SystemLanguage listOfRootBoxWhichYouCanGetOnlyTheStories;
    SystemLanguage youCanEnjoyAnExtraStoryWhichIsDifferentFromTheMainOne;
    SystemLanguage letsPlayAMiniGameUsingTheStaminaAndIncreaseTrust;
    SystemLanguage youCanChangeTheLanguageOfTheGameEvenIfYouChangeTheLanguageAllTheDataIsRetained;
    SystemLanguage couldNotInitializeStoreInformation;
    SystemLanguage theMissonPointIncreased;
    SystemLanguage doYouIncreaseYourMissionPointWithGems;
    SystemLanguage chooseTheRoute;
    // The 2 does not make this a variant of chooseTheRoute: the lookups choose among languages,
    // not among entries, so the calling code must name the one it wants.
    SystemLanguage chooseTheRoute2;
    SystemLanguage cannotChooseTheRoute2;
    // A lookup returns the text as written. If it holds placeholders, TextReplace must then be
    // called on the copy, with the values in the order the placeholders appear: target "#" with
    // values 2 and 5 turns "# d # h" into "2 d 5 h".
    SystemLanguage hoursAvailableDaysHours;
    SystemLanguage hoursAvailableDaysHoursMinute;
    SystemLanguage remainingHoursDaysHours;
    SystemLanguage remainingHoursDaysHoursMinute;
    SystemLanguage yourPlayPeriodHasEnded;
    SystemLanguage toParticipateTheEventYouWillNeedGems;
    SystemLanguage remainingHours;
    SystemLanguage remainingTime;
    SystemLanguage daysHours;
    SystemLanguage hoursMinutes;
    SystemLanguage alreadyAcquired;
    SystemLanguage timeout;
    SystemLanguage endingBranch;
    SystemLanguage eventEndPOP;
    SystemLanguage letsChooseWhichEndingToProceed;
    SystemLanguage youVanReadTheEventStoryAtAnyTimeFromTheAlbum;
    SystemLanguage contact;
    SystemLanguage goStory;
    SystemLanguage goEvent;
    SystemLanguage reviewDisplay;
    SystemLanguage underConstruction;
    SystemLanguage noAcquiredStories;
    SystemLanguage thankYouForWatching;
    SystemLanguage yourScoreIncreased;
    SystemLanguage yourTrustIncreasedBy;
    SystemLanguage mydataScenario;
    SystemLanguage mydataTrust;
    SystemLanguage mydataAffection;
    SystemLanguage watchIncreaseTrust;
    SystemLanguage twitter;
    SystemLanguage timeText;
    SystemLanguage ballonTimeText;
    SystemLanguage dropdownText;
    SystemLanguage Downloadfile;
    SystemLanguage Downloadsize;
    SystemLanguage TutorialAfterInstall;
    SystemLanguage TutorialMission;
    SystemLanguage TutorialBranch;
    SystemLanguage TutorialMinigame;
    SystemLanguage TutorialGacha;
    SystemLanguage TutorialEvent;
    SystemLanguage hourMinutesSimple;
    SystemLanguage FirstTicket0;
    SystemLanguage FirstTicketAndGem0;
    SystemLanguage FirstStamina0;
    SystemLanguage DialogSelectSeason;
    SystemLanguage ButtonSeason1st;
    SystemLanguage ButtonSeason2nd;
    SystemLanguage CannotChoose2nd;
    SystemLanguage CannotChooseLanguageForPlayingScenario;
    SystemLanguage WarningWhenExistParticipatingEvent;
    SystemLanguage dummy;

    // Every entry with its name, for the loader.
    std::vector<std::pair<const char*, SystemLanguage*>> Entries();
};

// Read from the section "adv"; a JSON entry here that is not an object counts as missing.
struct SystemTextItem_ADV {
    SystemLanguage equipTitle;
    SystemLanguage equipTabEquip;
    SystemLanguage equipTabCraft;
    SystemLanguage equipButtonEquip;
    SystemLanguage equipButtonRemove;
    SystemLanguage equipButtonCraft;
    SystemLanguage itemlistTitle;
    SystemLanguage itemlistTabMemo;
    SystemLanguage itemlistTabItem;
    SystemLanguage itemlistTabCharacter;
    SystemLanguage itemlistButtonAttack;
    SystemLanguage itemlistButtonShow;
    SystemLanguage itemgetDesc;
    SystemLanguage modeSearch;
    SystemLanguage modeDetective;
    SystemLanguage modeSearchStart;
    SystemLanguage modeDetectiveStart;

    // Every entry with its name, for the loader.
    std::vector<std::pair<const char*, SystemLanguage*>> Entries();
};

// Starts empty and is replaced as a whole by ParseSystemText, so a load does not leave a mix of
// old and new texts. A new section needs a member here and a ReadSection call there. labels
// differs: it takes whatever groups and keys the JSON has, needs no Entries(), and a missing
// caption is null from Label instead of an empty entry.
struct SystemTextJson {
    SystemTextItem_Help help;
    SystemTextItem_FAQ faq;
    SystemTextItem_EventFAQ eventfaq;
    SystemTextItem_ETC etc;
    SystemTextItem_ADV adv;
    // The captions of our own screens, by screen group and caption key.
    std::map<std::string, std::map<std::string, SystemLanguage>> labels;
};

}  // namespace systemtext

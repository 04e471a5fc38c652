#pragma once
// The word-processor object model's constants, under their object-model names and values.

namespace office::wd {

inline constexpr long GoToBookmark = -1;    // WdGoToItem
inline constexpr long SeekMainDocument = 0; // WdSeekView
inline constexpr long SeekPrimaryHeader = 1;
inline constexpr long SeekCurrentPageHeader = 9;
inline constexpr long FindStop = 0; // WdFindWrap
inline constexpr long FindContinue = 1;
inline constexpr long ReplaceNone = 0; // WdReplace
inline constexpr long ReplaceOne = 1;
inline constexpr long ReplaceAll = 2;
inline constexpr long Character = 1; // WdUnits
inline constexpr long Line = 5;
inline constexpr long Story = 6;
inline constexpr long Move = 0; // WdMovementType
inline constexpr long Extend = 1;
inline constexpr long CollapseEnd = 0; // WdCollapseDirection
inline constexpr long CollapseStart = 1;
inline constexpr long HeaderFooterPrimary = 1; // WdHeaderFooterIndex
inline constexpr long FieldEmpty = -1;         // WdFieldType
inline constexpr long FieldTitle = 15;
inline constexpr long FieldLink = 56;
inline constexpr long MainTextStory = 1; // WdStoryType
inline constexpr long EvenPagesHeaderStory = 6;
inline constexpr long PrimaryHeaderStory = 7;
inline constexpr long PrimaryFooterStory = 9;
inline constexpr long FirstPageHeaderStory = 10;
inline constexpr long DoNotSaveChanges = 0; // WdSaveOptions
inline constexpr long SaveChanges = -1;

} // namespace office::wd

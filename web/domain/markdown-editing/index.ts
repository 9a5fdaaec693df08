// Pure rules of editing the notes' markdown: the shortcut table and its accelerators, the Latin
// key of a press on any layout, and the column alignment of table rows.
export * from './editorKeymapTable';
export { latinCharOfKey, shiftedLatinKey } from './latinKey';
export { alignTableRows, isPipeTableParagraph, pipeOffsets, wideTableRow, type TableAlignment } from './tableRows';

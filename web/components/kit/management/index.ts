// The management page kit every management list shares (tags, colours, saved filters): the page
// frame with its pinned rows, the row and its menu, the inline name field, manual order by
// dragging.
export * from '../sortable';
export { managementRowMenu } from './managementRowMenu';
export { MANAGEMENT_GLYPHS } from './managementGlyphs';
export { InlineNameInput } from './InlineNameInput';
export { MANAGE_ROW_IGNORE } from './manageRowIgnore';
export { ManagementPage, PinnedRows } from './ManagementPage';
export { ManagementRow } from './ManagementRow';

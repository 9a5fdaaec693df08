export { QuickFiltersFollower } from './QuickFiltersFollower';

export { runMigrations } from './migrations';

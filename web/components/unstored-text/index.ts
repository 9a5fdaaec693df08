export { UnstoredTextPromptHost } from './UnstoredTextPromptHost';

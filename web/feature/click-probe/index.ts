export {
  attachClickProbe,
  ClickProbe,
  CLICK_PROBE_KEY,
  installClickProbe,
  isProbeShortcut,
  type ClickProbeHandle,
  type ClickProbeOptions,
} from './clickProbe';
export type { ProbeClasses } from './panelScope';
export { PROBE_BUFFER_LINES, PROBE_EVENTS, PROBE_FLUSH_DELAY, PROBE_FOLDER, PROBE_KEEP } from './probeConstants';
export { PROBE_FILE_PATTERN, probeFileName, probeFilesToDelete } from './probeFiles';

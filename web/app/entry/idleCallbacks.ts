// Imported first by the page's script: the editor's parser looks for idle callbacks once, as it
// loads, and without them parses a long note in pieces of up to 100 ms that freeze the window.
import { installIdleCallbacks } from '../../platform/idle/idleCallbacks';

installIdleCallbacks(window);

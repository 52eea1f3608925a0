// Front-end tests that run through the real host's command harness (tests/suites/50-engine-host.sh).
// The operator settings point every server at this suite's own loopback ports.
import { defineConfig } from "vitest/config";

// The tests read their servers' ports back from these settings.
const HOST_TEST_PORTS = { update: 19410, primary: 19411, fallback: 19412, feedback: 19413 };
const base = (port: number) => `http://127.0.0.1:${port}`;
const settings = {
  product_name: "Lumora Melodrift",
  update_server: `${base(HOST_TEST_PORTS.update)}/melodrift-update-mac`,
  time_server: base(HOST_TEST_PORTS.update),
  analytics_primary_server: `${base(HOST_TEST_PORTS.primary)}/parse`,
  analytics_fallback_server: `${base(HOST_TEST_PORTS.fallback)}/parse`,
  analytics_application_id: "Hx7Rt2Lm9QwEz4Nb8Ky1Vd6Sg3Pj0Ua5Fc2Ho7Wk",
  analytics_client_version: "js1.0.0",
  feedback_server: base(HOST_TEST_PORTS.feedback),
  website_international: "https://www.lumora.app",
  website_de: "https://de.lumora.app",
  website_fr: "https://fr.lumora.app",
  website_ja: "https://jp.lumora.app",
};

export default defineConfig({
  root: `${import.meta.dirname}/../..`,
  define: { __INSTALLER_SETTINGS__: JSON.stringify(settings) },
  test: {
    environment: "node",
    include: ["tests/host/**/*.test.ts"],
    testTimeout: 60_000,
    fileParallelism: false,
  },
});
